-- Rows every new Tavik database comes with. Each business area adds its own
-- below under its own heading.

-- The file's identity (schema: file_identity), new with each file.
INSERT INTO file_identity DEFAULT VALUES;

-- The first operator. It has every permission and no stored password yet:
-- until it sets one it logs in with the program's initial-password setting.
INSERT INTO employee (EmployeeName, UserN, Password, Powers, PMiaoShu)
VALUES ('admin', 'admin', NULL,
        ',0,,1,,2,,3,,4,,5,,6,,7,,8,,9,,10,,11,,12,,13,,14,,15,,16,,17,,18,,19,,20,,21,,22,,23,,24,,25,,26,,27,,28,,29,,30,,31,,32,,33,,34,,35,,36,,37,,38,,39,,40,,41,,42,,43,,44,,45,,46,,47,,48,,49,,50,,51,,52,,53,,54,,55,,56,,57,,58,,59,,60,,61,,62,,63,,64,,65,,66,,67,,68,,69,,70,,71,,72,,73,,74,,75,,76,,77,,78,,79,,80,,81,,82,,83,,84,,85,,86,,87,,88,,89,,90,,91,,92,,93,,94,,95,,96,,97,,98,,99,,100,,101,,102,,103,,104,,105,,106,,107,,108,,109,,110,,111,,112,,113,,114,,115,,116,,117,,118,,119,,120,,121,,122,,123,,124,,125,,126,,127,,128,,129,,130,,131,,132,,133,,134,,135,,136,,137,,138,,139,,140,,141,,142,,143,,144,,145,,146,,147,,148,,149,,150,,151,,152,,153,,154,,155,,156,,157,,158,,159,,160,,161,,162,,163,,164,,165,',
        '系统管理员');

-- What the system-reminder window shows above its lists.
INSERT INTO tx (qx) VALUES ('会员到期、会员生日、欠费信息和衣柜到期提醒');

-- Members, cards and points: the one points-rate row (one point per yuan).
INSERT INTO jfzh (ZHL) VALUES (1);
-- Staff, courses, coaching and fitness: the schedule groups, one per weekday,
-- inserted in weekday order (the group list is shown in key order).
INSERT INTO xqs (mc) VALUES ('星期一');
INSERT INTO xqs (mc) VALUES ('星期二');
INSERT INTO xqs (mc) VALUES ('星期三');
INSERT INTO xqs (mc) VALUES ('星期四');
INSERT INTO xqs (mc) VALUES ('星期五');
INSERT INTO xqs (mc) VALUES ('星期六');
INSERT INTO xqs (mc) VALUES ('星期日');
-- Charges, checkout, accounts and statistics: the cash box, the account that
-- checkout and walk-in sales credit by its number '现金'.
INSERT INTO zw (MC, zh, ye, Descri) VALUES ('现金', '现金', 0, '');

-- Tavik database schema (SQLite).
--
-- Conventions for every table:
--   * the key is "<name>ID INTEGER PRIMARY KEY AUTOINCREMENT" (never written
--     by the program): an ID is never handed out again, even after its row
--     and every newer one are removed, so an ID a list showed names that row
--     or none (files made before are upgraded when opened, db/LastingIds);
--   * text columns are TEXT COLLATE NOCASE: they compare without regard to
--     ASCII case; card numbers and other codes are text and sort as text;
--   * keys that name one row -- card numbers, login names, document numbers --
--     are unique, ignoring case (and, for card numbers and login names,
--     trailing blanks, which older files may hold);
--   * dates are DATETIME columns holding 'YYYY-MM-DD HH:MM:SS' only;
--   * amounts, prices, rates and quantities are REAL.
-- Each business area adds its tables below under its own heading.

-- The file itself ----------------------------------------------------------

-- The file's identity: 32 hex digits of random bytes, made with the file
-- (its default, by db/seed.sql) or given to an older file when a desk first
-- opens it, and kept by its backups and restores. A desk that finds another
-- identity in the file it serves -- another club's file copied or renamed
-- over it -- writes nothing until it is restarted (db/ThreadConnection).
-- One row, never listed: it has no ID.
CREATE TABLE file_identity (
    Identity TEXT COLLATE NOCASE NOT NULL DEFAULT (lower(hex(randomblob(16))))
);

-- Organisation: outlets, provinces and cities, reminder settings ----------

CREATE TABLE rshop (
    RShopID      INTEGER PRIMARY KEY AUTOINCREMENT,
    RShopName    TEXT COLLATE NOCASE,
    address      TEXT COLLATE NOCASE,
    Phone        TEXT COLLATE NOCASE,
    Email        TEXT COLLATE NOCASE,
    Contract     TEXT COLLATE NOCASE,
    Descri       TEXT COLLATE NOCASE,
    provincename TEXT COLLATE NOCASE,
    cityname     TEXT COLLATE NOCASE
);

CREATE TABLE province (
    ProvinceID   INTEGER PRIMARY KEY AUTOINCREMENT,
    provincename TEXT COLLATE NOCASE
);

CREATE TABLE city (
    CityID     INTEGER PRIMARY KEY AUTOINCREMENT,
    cityname   TEXT COLLATE NOCASE,
    ProvinceID INTEGER
);
CREATE INDEX city_province ON city (ProvinceID);

CREATE TABLE tx (
    txID INTEGER PRIMARY KEY AUTOINCREMENT,
    qx   TEXT COLLATE NOCASE
);

-- Staff, coaches and operators: one row per person on the club's books ----

CREATE TABLE employee (
    EmployeeID   INTEGER PRIMARY KEY AUTOINCREMENT,
    EmployeeName TEXT COLLATE NOCASE,
    address      TEXT COLLATE NOCASE,
    License      TEXT COLLATE NOCASE,   -- identity card number
    Card         TEXT COLLATE NOCASE,   -- staff file number
    Phone        TEXT COLLATE NOCASE,
    Sex          TEXT COLLATE NOCASE,
    Age          TEXT COLLATE NOCASE,
    PyTime       DATETIME,              -- date of hire
    Degreen      TEXT COLLATE NOCASE,   -- education
    Descri       TEXT COLLATE NOCASE,
    EType        TEXT COLLATE NOCASE,   -- position (a gw name); '教练' for rows added as coaches
    Posi         TEXT COLLATE NOCASE,   -- outlet where the person works
    Status       TEXT COLLATE NOCASE,
    BZ           TEXT COLLATE NOCASE,   -- coach's work group: a row is a coach exactly when this is not
                                        -- NULL, so it must never get a default
    UserN        TEXT COLLATE NOCASE,   -- login name; NULL for staff who are not operators
    Password     TEXT,                  -- salted hash; NULL: the initial password applies
    Powers       TEXT,                  -- granted permission ids, each between commas: ,0,,1,,7,
    PMiaoShu     TEXT COLLATE NOCASE    -- description of the operator account
);
-- One operator per login name: the login compares names this way, so two
-- rows may never answer to one name. Staff who are not operators have none.
CREATE UNIQUE INDEX employee_login_unique ON employee (rtrim(UserN) COLLATE NOCASE);
-- Wrong passwords in a row by login name (as typed, without trailing blanks,
-- known to the system or not), shared by every desk: after five the name
-- waits before its next try. Each try is counted before it is checked, and a
-- right password takes its count back.
CREATE TABLE login_failure (
    UserN    TEXT PRIMARY KEY COLLATE NOCASE,
    Failures INTEGER NOT NULL,
    LastTry  INTEGER NOT NULL             -- the last try counted, in seconds by a desk's clock: it only moves forward
);

-- Members: one row per member; other tables refer to a member by the card
-- number, never by cusID. LXR, SerialNumber and VehicleName are named by
-- select lists but written by nothing.

CREATE TABLE cus (
    cusID          INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerNumber TEXT COLLATE NOCASE,   -- card number
    CustomerName   TEXT COLLATE NOCASE,
    Licence        TEXT COLLATE NOCASE,   -- identity-card number
    QYDM           TEXT COLLATE NOCASE,   -- enterprise code
    address        TEXT COLLATE NOCASE,
    Phone          TEXT COLLATE NOCASE,
    Phone1         TEXT COLLATE NOCASE,   -- home
    Phone2         TEXT COLLATE NOCASE,   -- work
    RHSJ           DATETIME,              -- joined
    JSSJ           DATETIME,              -- end of membership
    Birthdate      DATETIME,
    CType          TEXT COLLATE NOCASE,   -- category name (hy.HName)
    Status         TEXT COLLATE NOCASE,   -- '使用' or '暂停'
    SSFB           TEXT COLLATE NOCASE,   -- outlet name
    Price          REAL,                  -- membership fee due
    FKFS           TEXT COLLATE NOCASE,   -- payment method
    DWMC           TEXT COLLATE NOCASE,
    ZW             TEXT COLLATE NOCASE,
    LXFS           TEXT COLLATE NOCASE,
    XQAH           TEXT COLLATE NOCASE,
    XWFW           TEXT COLLATE NOCASE,
    EAMIL          TEXT COLLATE NOCASE,   -- e-mail (the column's own spelling)
    QQ             TEXT COLLATE NOCASE,
    Employee       TEXT COLLATE NOCASE,   -- membership consultant
    Phone3         TEXT COLLATE NOCASE,
    Descri         TEXT COLLATE NOCASE,
    sex            TEXT COLLATE NOCASE,
    HJGE           TEXT COLLATE NOCASE,   -- membership consultant as shown by the edit window
    LYQD           TEXT COLLATE NOCASE,
    YSSJ           TEXT COLLATE NOCASE,   -- validity in months
    cs             TEXT COLLATE NOCASE,   -- visits
    sycs           TEXT COLLATE NOCASE,   -- visits (second count)
    LXR            TEXT COLLATE NOCASE,
    SerialNumber   TEXT COLLATE NOCASE,
    VehicleName    TEXT COLLATE NOCASE
);
CREATE INDEX cus_number ON cus (CustomerNumber);
CREATE UNIQUE INDEX cus_card_unique ON cus (rtrim(CustomerNumber) COLLATE NOCASE);
CREATE INDEX cus_joined ON cus (RHSJ);

-- Charge lines: one receivable of a member card or the walk-in card '1001',
-- open until checkout settles it ('完成'); the income statistics count the
-- settled ones by payment time.

CREATE TABLE ys (
    YSID     INTEGER PRIMARY KEY AUTOINCREMENT,
    YSBH     TEXT COLLATE NOCASE,       -- receipt number: 'SKD' and a time stamp; the checkout's once settled
    BH       TEXT COLLATE NOCASE,       -- item code: product code, locker number, activity or ticket number
    wldw     TEXT COLLATE NOCASE,       -- card number charged; '1001' for walk-in sales
    SumFee   REAL,                      -- amount of the line; negative for a locker refund
    FK       REAL,                      -- amount received at settlement
    DateOn   DATETIME,                  -- when the line was made
    FKSJ     DATETIME,                  -- when it was settled
    Employee TEXT COLLATE NOCASE,       -- handler; the checkout's handler once settled
    status   TEXT COLLATE NOCASE,       -- '未完成' open, '完成' settled; anything but '完成' is open
    Descri   TEXT COLLATE NOCASE,       -- what was charged
    ZH       TEXT COLLATE NOCASE,       -- money account (zw.zh) that received the payment
    YF       REAL,                      -- unit price
    sl       REAL,                      -- quantity
    zkl      REAL,                      -- discount rate, 1 for none
    Descri1  TEXT COLLATE NOCASE        -- remark; the checkout's remark, '反结算' after a reversal
);
CREATE INDEX ys_card ON ys (wldw, status, FKSJ, fk);  -- a card's lines; covers groupings over every line
-- Open lines only, however many are settled. Added later: a file without it
-- gets it when it is opened (data/db/LaterIndexes).
CREATE INDEX ys_open ON ys (wldw, SumFee, status) WHERE status <> '完成';

-- Members, cards and points -------------------------------------------------

-- Member categories; members keep the category's name in cus.CType.
CREATE TABLE hy (
    hyID   INTEGER PRIMARY KEY AUTOINCREMENT,
    HName  TEXT COLLATE NOCASE,
    Price  REAL,                        -- fee
    zq     REAL,                        -- period: months, or visits
    Descri TEXT COLLATE NOCASE,
    zkl    TEXT COLLATE NOCASE,         -- discount rate as typed
    SFXS   TEXT COLLATE NOCASE          -- '包时' or '计次'
);
CREATE INDEX hy_name ON hy (HName);

-- Card accounts, one per card number. MM holds a salted hash of the card
-- password, or '407958' while none has been set.
CREATE TABLE jf (
    jfID           INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerNumber TEXT COLLATE NOCASE,
    ZHYE           REAL DEFAULT 0,      -- stored-value balance
    JF             REAL DEFAULT 0,      -- consumption points
    JF1            REAL DEFAULT 0,      -- reward points
    JF2            REAL DEFAULT 0,      -- used points
    SumFee         REAL DEFAULT 0,      -- consumption total
    MM             TEXT DEFAULT '407958'
);
CREATE INDEX jf_card ON jf (CustomerNumber);
CREATE UNIQUE INDEX jf_card_unique ON jf (rtrim(CustomerNumber) COLLATE NOCASE);

-- Recharge log.
CREATE TABLE czjl (
    czjlID   INTEGER PRIMARY KEY AUTOINCREMENT,
    JE       REAL,                      -- amount
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    CusBH    TEXT COLLATE NOCASE,       -- card number at the time
    CusName  TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    BH       TEXT COLLATE NOCASE        -- receipt number
);
CREATE INDEX czjl_card ON czjl (CusBH);

-- Lost-card replacements (a log nothing reads back).
CREATE TABLE hk (
    hkID     INTEGER PRIMARY KEY AUTOINCREMENT,
    YKH      TEXT COLLATE NOCASE,       -- old card number
    XKH      TEXT COLLATE NOCASE,       -- new card number
    MC       TEXT COLLATE NOCASE,       -- member's name
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE
);

-- The points rate (points per yuan): exactly one row, shipped in seed.sql.
CREATE TABLE jfzh (
    jfzhID INTEGER PRIMARY KEY AUTOINCREMENT,
    ZHL    REAL
);

-- Goods that points are exchanged for.
CREATE TABLE dhsp (
    DHSPID INTEGER PRIMARY KEY AUTOINCREMENT,
    SL     REAL,                        -- stock quantity
    MC     TEXT COLLATE NOCASE,
    BH     TEXT COLLATE NOCASE,         -- goods code
    JF     REAL,                        -- points per piece
    Descri TEXT COLLATE NOCASE
);

-- Points exchanges.
CREATE TABLE jfxf (
    JFXFID         INTEGER PRIMARY KEY AUTOINCREMENT,
    DateOn         DATETIME,
    BH             TEXT COLLATE NOCASE,
    MC             TEXT COLLATE NOCASE,
    Price          REAL,
    XFFS           TEXT COLLATE NOCASE,
    JF             REAL,                -- quantity
    JF1            REAL,                -- points used
    JF2            REAL,                -- points left on the card
    CustomerNumber TEXT COLLATE NOCASE
);
CREATE INDEX jfxf_card ON jfxf (CustomerNumber, DateOn);
-- Front desk: entry, tickets, lockers, services, activities, complaints -----

-- The entry log: one row per visit. An exit time of 1900-01-01 00:00:00
-- marks a member still inside the club.
CREATE TABLE jc (
    JCID    INTEGER PRIMARY KEY AUTOINCREMENT,
    bh      TEXT COLLATE NOCASE,      -- card number; empty for a hand tag only
    mc      TEXT COLLATE NOCASE,      -- member name as shown at check-in
    ctype   TEXT COLLATE NOCASE,      -- member category
    dateon  DATETIME,
    dateoff DATETIME,
    sph     TEXT COLLATE NOCASE,      -- hand-tag number
    price   REAL,
    Descri  TEXT COLLATE NOCASE
);
CREATE INDEX jc_exit ON jc (dateoff);
CREATE INDEX jc_card ON jc (bh);

-- Walk-in ticket sales (written once, never read back by the program).
CREATE TABLE sksp (
    SKSPID INTEGER PRIMARY KEY AUTOINCREMENT,
    BH     TEXT COLLATE NOCASE,       -- ticket number; the first of a run
    ZS     REAL,                      -- tickets in the sale
    Price  REAL,                      -- amount of the sale
    Descri TEXT COLLATE NOCASE
);

-- Hand tags and lockers: one row per number and outlet. Numbers need not be
-- unique; status is '空闲', '使用' or '停用'.
CREATE TABLE sp (
    spID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH     TEXT COLLATE NOCASE,
    Rshop  TEXT COLLATE NOCASE,
    status TEXT COLLATE NOCASE
);

CREATE TABLE CW (
    CWID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH     TEXT COLLATE NOCASE,
    Rshop  TEXT COLLATE NOCASE,
    status TEXT COLLATE NOCASE
);
CREATE INDEX cw_number ON CW (BH);

-- Locker price items: the rental categories.
CREATE TABLE cwjg (
    CWJGID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc     TEXT COLLATE NOCASE,
    ys     REAL,                      -- months
    yj     REAL,                      -- deposit
    Price  REAL,                      -- rent
    Descri TEXT COLLATE NOCASE
);

-- Locker rentals: one row per locker held now; a return deletes it.
CREATE TABLE cwgzy (
    CWGZYID  INTEGER PRIMARY KEY AUTOINCREMENT,
    bh       TEXT COLLATE NOCASE,     -- card number
    mc       TEXT COLLATE NOCASE,     -- member name
    Gh       TEXT COLLATE NOCASE,     -- locker number
    CWID     INTEGER,                 -- the locker row rented (number alone is not unique)
    dateon   DATETIME,
    dateoff  DATETIME,
    lb       TEXT COLLATE NOCASE,     -- rental category (a price item's name)
    price    REAL,                    -- rent plus deposit
    Descri   TEXT COLLATE NOCASE,
    zj       REAL,                    -- rent
    yj       REAL,                    -- deposit
    employee TEXT COLLATE NOCASE
);
CREATE INDEX cwgzy_card ON cwgzy (bh);
CREATE INDEX cwgzy_locker ON cwgzy (Gh);
CREATE INDEX cwgzy_end ON cwgzy (dateoff);

-- The training catalogue: types and the names under each type.
CREATE TABLE lx (
    lxID INTEGER PRIMARY KEY AUTOINCREMENT,
    lx   TEXT COLLATE NOCASE
);

CREATE TABLE mc (
    mcID INTEGER PRIMARY KEY AUTOINCREMENT,
    lxid INTEGER,
    mc   TEXT COLLATE NOCASE
);
CREATE INDEX mc_type ON mc (lxid);

-- Priced service items; type and name are the catalogue's texts.
CREATE TABLE fwnr (
    FWNRID INTEGER PRIMARY KEY AUTOINCREMENT,
    lx     TEXT COLLATE NOCASE,
    mc     TEXT COLLATE NOCASE,
    price  REAL,
    dateon DATETIME,
    descri TEXT COLLATE NOCASE
);
CREATE INDEX fwnr_name ON fwnr (lx, mc);

-- Member activities and their sign-ups (linked by the activity number BH).
CREATE TABLE hyhd (
    HYHDID   INTEGER PRIMARY KEY AUTOINCREMENT,
    MC       TEXT COLLATE NOCASE,
    DateOn   DATETIME,
    DateOff  DATETIME,
    BH       TEXT COLLATE NOCASE,     -- activity number
    JHSJ     DATETIME,                -- planned time
    Status   TEXT COLLATE NOCASE,     -- '计划', '实施', '完成', '取消'
    Employee TEXT COLLATE NOCASE,
    Price    REAL,
    XXMS     TEXT COLLATE NOCASE,     -- detailed description
    Descri   TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX hyhd_number ON hyhd (BH);

CREATE TABLE bm (
    BMID           INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerNumber TEXT COLLATE NOCASE,
    DateOn         DATETIME,
    BH             TEXT COLLATE NOCASE, -- activity number
    Employee       TEXT COLLATE NOCASE,
    Price          REAL,
    Descri         TEXT COLLATE NOCASE
);
CREATE INDEX bm_activity ON bm (BH);

-- Member complaints.
CREATE TABLE ts (
    TSID           INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerNumber TEXT COLLATE NOCASE,
    TSNR           TEXT COLLATE NOCASE, -- content
    SLSJ           DATETIME,            -- received
    Employee       TEXT COLLATE NOCASE, -- handler
    CLJG           TEXT COLLATE NOCASE, -- result
    KHYJ           TEXT COLLATE NOCASE, -- the member's opinion
    Descri         TEXT COLLATE NOCASE,
    TSYG           TEXT COLLATE NOCASE, -- staff member complained about
    TSSJ           DATETIME,            -- when it happened
    SPYJ           TEXT COLLATE NOCASE  -- approval opinion
);
CREATE INDEX ts_card ON ts (CustomerNumber);
-- Staff, courses, coaching and fitness ------------------------------------
-- People, positions, shifts, outlets, courses and classrooms are named in
-- these tables by their text, never by their key.

CREATE TABLE gw (                       -- positions
    gwID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc   TEXT COLLATE NOCASE
);

CREATE TABLE bcsz (                     -- shifts; times are 'H:M' text, tolerances minute counts as typed
    bcszID INTEGER PRIMARY KEY AUTOINCREMENT,
    sj     TEXT COLLATE NOCASE,         -- start
    mc     TEXT COLLATE NOCASE,
    sj1    TEXT COLLATE NOCASE,         -- end
    cd     TEXT COLLATE NOCASE,         -- minutes late
    zt     TEXT COLLATE NOCASE,         -- minutes early
    kg     TEXT COLLATE NOCASE,         -- minutes absent
    descri TEXT COLLATE NOCASE
);

CREATE TABLE cq (                       -- attendance register
    CQID     INTEGER PRIMARY KEY AUTOINCREMENT,
    rshop    TEXT COLLATE NOCASE,
    employee TEXT COLLATE NOCASE,
    QJ       TEXT COLLATE NOCASE,       -- leave flag ('是' or empty)
    cd       TEXT COLLATE NOCASE,       -- late
    zt       TEXT COLLATE NOCASE,       -- early
    kg       TEXT COLLATE NOCASE,       -- absent
    bh       TEXT COLLATE NOCASE,       -- employee number
    dateon   DATETIME
);
CREATE INDEX cq_day ON cq (dateon);

CREATE TABLE kcsz (                     -- courses
    kcszID INTEGER PRIMARY KEY AUTOINCREMENT,
    BH     TEXT COLLATE NOCASE,
    MC     TEXT COLLATE NOCASE,
    RSHOP  TEXT COLLATE NOCASE,
    LS     TEXT COLLATE NOCASE,         -- teacher
    JS     TEXT COLLATE NOCASE,         -- classroom
    SL     TEXT COLLATE NOCASE          -- number of students, as typed
);

CREATE TABLE ks (                       -- lesson periods
    ksID INTEGER PRIMARY KEY AUTOINCREMENT,
    BH   TEXT COLLATE NOCASE,
    sksj TEXT COLLATE NOCASE,
    xksj TEXT COLLATE NOCASE
);

CREATE TABLE js (                       -- classrooms
    jsID INTEGER PRIMARY KEY AUTOINCREMENT,
    BH   TEXT COLLATE NOCASE,
    mc   TEXT COLLATE NOCASE,
    sl   TEXT COLLATE NOCASE            -- capacity, as typed
);
CREATE INDEX js_name ON js (mc);

CREATE TABLE ksf (                      -- lesson-fee rules
    ksfID     INTEGER PRIMARY KEY AUTOINCREMENT,
    BH        TEXT COLLATE NOCASE,
    ls        TEXT COLLATE NOCASE,
    kc        TEXT COLLATE NOCASE,
    dkf       REAL,                     -- fee per lesson taught
    ChiDao    REAL,                     -- deduction for lateness
    QingJia   REAL,                     -- deduction for leave
    KuangGong REAL                      -- deduction for absence
);

CREATE TABLE sjgm (                     -- private-training purchases
    sjgmID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,
    MC       TEXT COLLATE NOCASE,       -- member name
    KH       TEXT COLLATE NOCASE,       -- member card number
    SJ       TEXT COLLATE NOCASE,       -- coach
    DJ       REAL,                      -- price per hour
    Price    REAL,                      -- amount
    SL       REAL,                      -- hours
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE
);
CREATE INDEX sjgm_card ON sjgm (KH);
CREATE INDEX sjgm_number ON sjgm (BH); -- added later, as ys_code

CREATE TABLE sjxf (                     -- private-training consumptions
    sjxfID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,
    MC       TEXT COLLATE NOCASE,
    KH       TEXT COLLATE NOCASE,
    SJ       TEXT COLLATE NOCASE,
    SL       REAL,                      -- hours
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE
);
CREATE INDEX sjxf_card ON sjxf (KH);
CREATE INDEX sjxf_number ON sjxf (BH); -- added later, as ys_code

CREATE TABLE xlxm (                     -- training exercises
    XLXMID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc     TEXT COLLATE NOCASE,
    bh     TEXT COLLATE NOCASE,
    zjm    TEXT COLLATE NOCASE,         -- mnemonic code
    Descri TEXT COLLATE NOCASE
);

CREATE TABLE jssz (                     -- fitness measurements; measures are kept as typed
    JSSZID INTEGER PRIMARY KEY AUTOINCREMENT,
    bh     TEXT COLLATE NOCASE,         -- member card number
    dateon DATETIME,
    SG     TEXT COLLATE NOCASE,
    TG     TEXT COLLATE NOCASE,
    XY     TEXT COLLATE NOCASE,
    Descri TEXT COLLATE NOCASE,
    XL     TEXT COLLATE NOCASE,
    JW     TEXT COLLATE NOCASE,
    YW     TEXT COLLATE NOCASE,
    TW     TEXT COLLATE NOCASE,
    FWC    TEXT COLLATE NOCASE,
    YWTZ   TEXT COLLATE NOCASE,
    TQQ    TEXT COLLATE NOCASE
);
CREATE INDEX jssz_card ON jssz (bh);

CREATE TABLE jsjh (                     -- fitness plans
    JSJHID  INTEGER PRIMARY KEY AUTOINCREMENT,
    bh      TEXT COLLATE NOCASE,        -- member card number
    dateon  DATETIME,
    dateoff DATETIME,
    mc      TEXT COLLATE NOCASE,
    nr      TEXT COLLATE NOCASE,
    Descri  TEXT COLLATE NOCASE
);
CREATE INDEX jsjh_card ON jsjh (bh);

CREATE TABLE xqs (                      -- schedule groups (weekdays), shipped in db/seed.sql
    xqsID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc    TEXT COLLATE NOCASE
);

CREATE TABLE pk (                       -- class schedule
    pkID   INTEGER PRIMARY KEY AUTOINCREMENT,
    bh     TEXT COLLATE NOCASE,         -- group name (an xqs.mc)
    dateon DATETIME,
    sj     TEXT COLLATE NOCASE,         -- start 'H：M' (full-width colon)
    sj1    TEXT COLLATE NOCASE,         -- end
    ls     TEXT COLLATE NOCASE,         -- teacher
    js     TEXT COLLATE NOCASE,         -- classroom
    ZDXYS  TEXT COLLATE NOCASE,         -- number of students, as typed
    Descri TEXT COLLATE NOCASE,
    mc     TEXT COLLATE NOCASE          -- course name
);
CREATE INDEX pk_group ON pk (bh);

CREATE TABLE yy (                       -- course bookings: a copy of the class and the card
    yyID   INTEGER PRIMARY KEY AUTOINCREMENT,
    sj     TEXT COLLATE NOCASE,
    DateOn DATETIME,
    BH     TEXT COLLATE NOCASE,
    js     TEXT COLLATE NOCASE,
    sj1    TEXT COLLATE NOCASE,
    ls     TEXT COLLATE NOCASE,
    Descri TEXT COLLATE NOCASE,         -- member card number
    mc     TEXT COLLATE NOCASE
);
CREATE INDEX yy_card ON yy (Descri);

CREATE TABLE sjyy (                     -- private-coach appointments
    sjyyID   INTEGER PRIMARY KEY AUTOINCREMENT,
    sj       TEXT COLLATE NOCASE,       -- start: date text, a blank, 'H:M'
    lx       TEXT COLLATE NOCASE,
    BH       TEXT COLLATE NOCASE,
    bh1      TEXT COLLATE NOCASE,       -- member card number
    sj1      TEXT COLLATE NOCASE,
    ls       TEXT COLLATE NOCASE,       -- coach
    Descri   TEXT COLLATE NOCASE,
    employee TEXT COLLATE NOCASE,
    status   TEXT COLLATE NOCASE        -- NULL while open: never give it a default
);
CREATE INDEX sjyy_card ON sjyy (bh1);
CREATE INDEX sjyy_number ON sjyy (BH); -- added later, as ys_code

CREATE TABLE pb (                       -- rota
    pbID     INTEGER PRIMARY KEY AUTOINCREMENT,
    rshop    TEXT COLLATE NOCASE,
    mc       TEXT COLLATE NOCASE,       -- shift name
    employee TEXT COLLATE NOCASE,
    dateon   DATETIME,
    bh       TEXT COLLATE NOCASE        -- rota number
);
CREATE INDEX pb_number ON pb (bh);

CREATE TABLE qjtb (                     -- leave and shift swaps against a rota entry
    QJTBID    INTEGER PRIMARY KEY AUTOINCREMENT,
    rshop     TEXT COLLATE NOCASE,
    mc        TEXT COLLATE NOCASE,
    employee  TEXT COLLATE NOCASE,      -- previous employee
    employee1 TEXT COLLATE NOCASE,      -- new employee
    dateon    DATETIME,
    bh        TEXT COLLATE NOCASE,
    lx        TEXT COLLATE NOCASE,
    descri    TEXT COLLATE NOCASE,
    bh1       TEXT COLLATE NOCASE       -- rota number of the entry
);
CREATE INDEX qjtb_number ON qjtb (bh);   -- added later, as ys_code
CREATE INDEX qjtb_rota ON qjtb (bh1);    -- added later, as ys_code
-- Catalogue, purchasing and retail ------------------------------------------
-- Documents and lines name products, suppliers and warehouses by their text,
-- never by catalogue ID. A header and its lines meet through the number
-- (header BH, line bh), so purchase orders, purchase returns and retail
-- orders each keep their numbers unique; retail returns carry the number of
-- their retail order and may share it. Every header's Status
-- starts as '未审核'; the audits move it to '已审核' and the stock audits to
-- '已完成'.

CREATE TABLE cplx (
    cplxID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc     TEXT COLLATE NOCASE              -- product type
);
CREATE INDEX cplx_mc ON cplx (mc);

CREATE TABLE cpmc (
    cpmcID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc     TEXT COLLATE NOCASE,             -- product name under a type
    cplxID INTEGER                          -- the type it belongs to
);
CREATE INDEX cpmc_parent ON cpmc (cplxID, mc);

CREATE TABLE fac (
    FacID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc    TEXT COLLATE NOCASE               -- brand
);
CREATE INDEX fac_mc ON fac (mc);

CREATE TABLE jxtype (
    jxtypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    mc       TEXT COLLATE NOCASE,           -- model under a brand
    facID    INTEGER                        -- the brand it belongs to
);
CREATE INDEX jxtype_parent ON jxtype (facID, mc);

CREATE TABLE Dealer (
    DealerID   INTEGER PRIMARY KEY AUTOINCREMENT,
    DealerName TEXT COLLATE NOCASE,
    address    TEXT COLLATE NOCASE,
    Phone      TEXT COLLATE NOCASE,
    Email      TEXT COLLATE NOCASE,
    Contract   TEXT COLLATE NOCASE,         -- contact person
    Descri     TEXT COLLATE NOCASE
);

CREATE TABLE ck (
    ckID      INTEGER PRIMARY KEY AUTOINCREMENT,
    RShopName TEXT COLLATE NOCASE,          -- outlet the warehouse belongs to, by name
    mc        TEXT COLLATE NOCASE,          -- warehouse name
    Descri    TEXT COLLATE NOCASE
);

CREATE TABLE cgdd (
    cgddID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,           -- purchase-order number
    MC       TEXT COLLATE NOCASE,           -- supplier name
    CK       TEXT COLLATE NOCASE,           -- receiving warehouse name
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE NOT NULL DEFAULT '未审核'
);
CREATE UNIQUE INDEX cgdd_bh ON cgdd (BH);
CREATE INDEX cgdd_status ON cgdd (Status, DateOn);

CREATE TABLE ddnr (
    ddnrID   INTEGER PRIMARY KEY AUTOINCREMENT,
    lx       TEXT COLLATE NOCASE,
    mc       TEXT COLLATE NOCASE,
    pp       TEXT COLLATE NOCASE,
    xl       TEXT COLLATE NOCASE,
    jhsl     REAL,                          -- planned quantity, unit price, amount
    jhdj     REAL,
    jhsumfee REAL,
    sjsl     REAL,                          -- actual quantity, unit price, amount
    sjdj     REAL,
    sjsumfee REAL,
    Descri   TEXT COLLATE NOCASE,
    color    TEXT COLLATE NOCASE,
    bh       TEXT COLLATE NOCASE            -- the order's number
);
CREATE INDEX ddnr_bh ON ddnr (bh);

CREATE TABLE cgth (
    cgthID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,           -- purchase-return number
    MC       TEXT COLLATE NOCASE,           -- supplier name
    CK       TEXT COLLATE NOCASE,           -- warehouse the goods leave from
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE NOT NULL DEFAULT '未审核'
);
CREATE UNIQUE INDEX cgth_bh ON cgth (BH);
CREATE INDEX cgth_status ON cgth (Status, DateOn);

CREATE TABLE thnr (
    thnrID   INTEGER PRIMARY KEY AUTOINCREMENT,
    LX       TEXT COLLATE NOCASE,
    MC       TEXT COLLATE NOCASE,
    PP       TEXT COLLATE NOCASE,
    XL       TEXT COLLATE NOCASE,
    JHSL     REAL,                          -- quantity returned, unit price, amount
    BH       TEXT COLLATE NOCASE,           -- the return's number
    JHDJ     REAL,
    JHSumFee REAL
);
CREATE INDEX thnr_bh ON thnr (BH);

CREATE TABLE lsdd (
    lsddID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,           -- retail-order number
    MC       TEXT COLLATE NOCASE,           -- customer name
    CK       TEXT COLLATE NOCASE,           -- shipping warehouse name
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    SKFS     TEXT COLLATE NOCASE,           -- payment method
    FPBH     TEXT COLLATE NOCASE,           -- invoice number
    Phone    TEXT COLLATE NOCASE,
    Address  TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE NOT NULL DEFAULT '未审核'
);
CREATE UNIQUE INDEX lsdd_bh ON lsdd (BH);
CREATE INDEX lsdd_mc ON lsdd (MC);
CREATE INDEX lsdd_status ON lsdd (Status, DateOn);

CREATE TABLE lsnr (
    lsNRID   INTEGER PRIMARY KEY AUTOINCREMENT,
    lx       TEXT COLLATE NOCASE,
    mc       TEXT COLLATE NOCASE,
    pp       TEXT COLLATE NOCASE,
    xl       TEXT COLLATE NOCASE,
    jhsl     REAL,                          -- quantity, unit price, amount
    jhdj     REAL,
    jhsumfee REAL,
    Descri   TEXT COLLATE NOCASE,
    bh       TEXT COLLATE NOCASE,           -- the order's number
    imei     TEXT COLLATE NOCASE,           -- serial number of the item
    th       TEXT COLLATE NOCASE DEFAULT NULL  -- 'th' once returned; 'th:<rkdID>' while a stock receipt holds it,
                                               -- 'th-<rkdID>' once that receipt's audit is undone
);
CREATE INDEX lsnr_bh ON lsnr (bh);

CREATE TABLE lsthd (
    lsthdID  INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,           -- number of the retail order returned against
    MC       TEXT COLLATE NOCASE,
    CK       TEXT COLLATE NOCASE,
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,           -- reason for the return
    SKFS     TEXT COLLATE NOCASE,
    FPBH     TEXT COLLATE NOCASE,
    Phone    TEXT COLLATE NOCASE,
    Address  TEXT COLLATE NOCASE,
    thsj     DATETIME,                      -- return date
    Status   TEXT COLLATE NOCASE NOT NULL DEFAULT '未审核'
);
CREATE INDEX lsthd_bh ON lsthd (BH);
CREATE INDEX lsthd_status ON lsthd (Status, DateOn);

-- Stock documents and ledger ------------------------------------------------

-- The stock ledger: one signed movement of one product (named by type, name,
-- brand and model) in one warehouse. Nothing stores a balance: current stock
-- is the sum of sl, and its value the sum of JSumFee, per product and
-- warehouse. Amounts are kept to the fen so that an audit and its undo net
-- to exactly zero. Code, alert lines and prices are attributes of the
-- product, carried by each of its rows.
CREATE TABLE dqkc (
    dqKCID  INTEGER PRIMARY KEY AUTOINCREMENT,
    lxmc    TEXT COLLATE NOCASE,        -- product type
    MC      TEXT COLLATE NOCASE,        -- product name
    fac     TEXT COLLATE NOCASE,        -- brand
    jxtype  TEXT COLLATE NOCASE,        -- model
    sl      REAL,                       -- signed quantity
    JHJ     REAL,                       -- unit price of the movement
    JSumFee REAL,                       -- signed amount, in whole fen
    ck      TEXT COLLATE NOCASE,        -- warehouse, by name
    bh      TEXT COLLATE NOCASE,        -- product code
    djj     REAL,                       -- low alert line
    gjj     REAL,                       -- high alert line
    xsjg    REAL,                       -- selling price
    LSJ     REAL,                       -- retail price
    bj      TEXT COLLATE NOCASE         -- what wrote the row: a checkout's receipt number, or the mark of the
                                        -- stock document whose audit ('入库单:RKD…') or undo ('撤销:入库单:RKD…') booked it
);
-- The current-stock list reads this index alone, already in group order.
CREATE INDEX dqkc_stock ON dqkc (lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg, sl, JSumFee);
CREATE INDEX dqkc_code ON dqkc (bh, ck);
CREATE INDEX dqkc_warehouse ON dqkc (ck);
CREATE INDEX dqkc_checkout ON dqkc (bj);
-- One product's rows in the order they were booked: its newest row (an
-- audit's or undo's lookup for each line) is one seek, however many rows the
-- product has. Added later (data/db/LaterIndexes).
CREATE INDEX dqkc_product ON dqkc (lxmc, MC, fac, jxtype);

-- Stock receipts: the lines are those of the source document named by ddbh.
CREATE TABLE rkd (
    rkdID    INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,
    ddbh     TEXT COLLATE NOCASE,       -- purchase order (C…) or retail return (L…)
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    lx       TEXT COLLATE NOCASE,
    ck       TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE DEFAULT '未审核'
);
CREATE UNIQUE INDEX rkd_number ON rkd (BH);
-- The list, newest first, read from this index alone and in its order: the
-- ID after the date keeps documents of one date in the list's order. Added
-- later (data/db/LaterIndexes); it also serves ranges of dates.
CREATE INDEX rkd_list ON rkd (DateOn, rkdID, BH, ddbh, Employee, Descri, lx, Status);
CREATE TRIGGER rkd_number_taken BEFORE INSERT ON rkd
    WHEN EXISTS (SELECT 1 FROM rkd WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '入库单编号重复'); END;

-- Stock issues: the lines are those of the purchase return or retail order in ddbh.
CREATE TABLE ckd (
    ckdID    INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,
    ddbh     TEXT COLLATE NOCASE,
    DateOn   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    lx       TEXT COLLATE NOCASE,       -- '退货出库' or '零售出库'
    ck       TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE DEFAULT '未审核'
);
CREATE UNIQUE INDEX ckd_number ON ckd (BH);
-- The list, newest first, read from this index alone and in its order: the
-- ID after the date keeps documents of one date in the list's order. Added
-- later (data/db/LaterIndexes); it also serves ranges of dates.
CREATE INDEX ckd_list ON ckd (DateOn, ckdID, BH, ddbh, Employee, Descri, lx, Status);
CREATE TRIGGER ckd_number_taken BEFORE INSERT ON ckd
    WHEN EXISTS (SELECT 1 FROM ckd WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '出库单编号重复'); END;

-- Transfers between warehouses and their lines.
CREATE TABLE zkd (
    zkdID    INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,
    ckc      TEXT COLLATE NOCASE,       -- out-warehouse
    CKr      TEXT COLLATE NOCASE,       -- in-warehouse
    dateon   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE DEFAULT '未审核'
);
CREATE UNIQUE INDEX zkd_number ON zkd (BH);
-- The list, newest first, read from this index alone and in its order: the
-- ID after the date keeps documents of one date in the list's order. Added
-- later (data/db/LaterIndexes); it also serves ranges of dates.
CREATE INDEX zkd_list ON zkd (dateon, zkdID, BH, ckc, CKr, Employee, Descri, Status);
CREATE TRIGGER zkd_number_taken BEFORE INSERT ON zkd
    WHEN EXISTS (SELECT 1 FROM zkd WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '转库单编号重复'); END;

CREATE TABLE zkdnr (
    zkdnrID INTEGER PRIMARY KEY AUTOINCREMENT,
    lxmc    TEXT COLLATE NOCASE,
    mc      TEXT COLLATE NOCASE,
    fac     TEXT COLLATE NOCASE,
    JXType  TEXT COLLATE NOCASE,
    sl      REAL,
    jhj     REAL,
    jsumfee REAL,
    bh      TEXT COLLATE NOCASE,        -- the transfer's number
    Descri  TEXT COLLATE NOCASE,
    color   TEXT COLLATE NOCASE
);
CREATE INDEX zkdnr_number ON zkdnr (bh);

-- Stock adjustments ('盘盈盘亏' adds the lines, '坏件销毁' takes them out).
CREATE TABLE kctz (
    kctzID   INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,
    LX       TEXT COLLATE NOCASE,
    CK       TEXT COLLATE NOCASE,
    TZSJ     DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE DEFAULT '未审核'
);
CREATE UNIQUE INDEX kctz_number ON kctz (BH);
-- The list, oldest first, read from this index alone and in its order: the
-- ID after the date keeps documents of one date in the list's order. Added
-- later (data/db/LaterIndexes); it also serves ranges of dates.
CREATE INDEX kctz_list ON kctz (TZSJ, kctzID, BH, LX, CK, Employee, Descri, Status);
CREATE TRIGGER kctz_number_taken BEFORE INSERT ON kctz
    WHEN EXISTS (SELECT 1 FROM kctz WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '库存调整单编号重复'); END;
CREATE TRIGGER kctz_number_taken_on_change BEFORE UPDATE OF BH ON kctz
    WHEN EXISTS (SELECT 1 FROM kctz WHERE BH = NEW.BH AND kctzID <> NEW.kctzID)
BEGIN SELECT RAISE(ABORT, '库存调整单编号重复'); END;

CREATE TABLE tznr (
    TZNRID   INTEGER PRIMARY KEY AUTOINCREMENT,
    lx       TEXT COLLATE NOCASE,
    mc       TEXT COLLATE NOCASE,
    pp       TEXT COLLATE NOCASE,
    xl       TEXT COLLATE NOCASE,
    jhsl     REAL,
    jhdj     REAL,
    jhsumfee REAL,
    Descri   TEXT COLLATE NOCASE,
    color    TEXT COLLATE NOCASE,
    bh       TEXT COLLATE NOCASE        -- the adjustment's number
);
CREATE INDEX tznr_number ON tznr (bh);
CREATE INDEX ys_paid ON ys (status, FKSJ, wldw, fk);   -- covers the statistics: no row lookups
CREATE INDEX ys_receipt ON ys (YSBH);
-- The numbers a unit takes are looked up by these, holding every desk's
-- write lock. Added later: a file without them gets them when it is opened
-- (data/db/file/LaterIndexes.cpp).
CREATE INDEX ys_code ON ys (BH);         -- the enrolment fee's number

-- Charges, checkout, accounts and statistics ------------------------------

-- One row per checkout or walk-in sale.
CREATE TABLE skjl (
    SKJLID   INTEGER PRIMARY KEY AUTOINCREMENT,
    Employee TEXT COLLATE NOCASE,       -- operator who took the money
    DateOn   DATETIME,
    sk       REAL,                      -- amount tendered
    zl       REAL,                      -- change given; 0 for a card payment
    SKFS     TEXT COLLATE NOCASE,       -- '现金方式' or '帐户付款'
    CusBH    TEXT COLLATE NOCASE,       -- card number; the ticket number for walk-in sales
    CusName  TEXT COLLATE NOCASE,
    BH       TEXT COLLATE NOCASE,       -- receipt number, the YSBH of the lines it settled
    JLJF     TEXT COLLATE NOCASE        -- points awarded, as the checkout gave them
);
CREATE INDEX skjl_card ON skjl (CusBH);
-- Receipt numbers are looked up before one is handed out (never twice).
-- Added later: a file without it gets it when it is opened.
CREATE INDEX skjl_receipt ON skjl (BH);

-- The club's money accounts. Nothing but the key is unique.
CREATE TABLE zw (
    zwID   INTEGER PRIMARY KEY AUTOINCREMENT,
    MC     TEXT COLLATE NOCASE,         -- account name
    zh     TEXT COLLATE NOCASE,         -- account number, by which other tables name it
    ye     REAL,                        -- current balance
    Descri TEXT COLLATE NOCASE
);
CREATE INDEX zw_number ON zw (zh);

-- Payables to outside counterparties. The system never inserts them: the
-- database comes with them, and payment vouchers settle them.
CREATE TABLE yf (
    YFID     INTEGER PRIMARY KEY AUTOINCREMENT,
    BH       TEXT COLLATE NOCASE,       -- business number
    WLDW     TEXT COLLATE NOCASE,       -- counterparty
    SumFee   REAL,                      -- total amount
    YF       REAL,                      -- subtracted from SumFee in the outstanding total
    DateOn   DATETIME,
    Status   TEXT COLLATE NOCASE,       -- '完成' once paid; NULL is neither open nor paid
    FK       REAL,                      -- amount paid
    FKSJ     DATETIME,                  -- time of payment
    ZH       TEXT COLLATE NOCASE,       -- money account paid from
    YFBH     TEXT COLLATE NOCASE,       -- payment voucher number
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE
);
CREATE INDEX yf_party ON yf (WLDW, Status);
CREATE INDEX yf_paid ON yf (Status, FKSJ);
CREATE INDEX yf_voucher ON yf (YFBH);  -- added later, as ys_code

-- What the income and expense lists showed when they were last printed.
CREATE TABLE lsys (
    lsysID   INTEGER PRIMARY KEY AUTOINCREMENT,
    YSBH     TEXT COLLATE NOCASE,
    BH       TEXT COLLATE NOCASE,
    WLDW     TEXT COLLATE NOCASE,       -- member name
    SumFee   REAL,
    Employee TEXT COLLATE NOCASE,
    ZH       TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    FKSJ     DATETIME
);

CREATE TABLE lsyf (
    lsyfID   INTEGER PRIMARY KEY AUTOINCREMENT,
    YFBH     TEXT COLLATE NOCASE,
    BH       TEXT COLLATE NOCASE,
    WLDW     TEXT COLLATE NOCASE,
    SumFee   REAL,
    Employee TEXT COLLATE NOCASE,
    ZH       TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    FKSJ     DATETIME
);

-- Tavik database schema (SQLite).
--
-- Conventions for every table:
--   * the key is "<name>ID INTEGER PRIMARY KEY" (never written by the program);
--   * text columns are TEXT COLLATE NOCASE: they compare without regard to
--     ASCII case; card numbers and other codes are text and sort as text;
--   * dates are DATETIME columns holding 'YYYY-MM-DD HH:MM:SS' only;
--   * amounts, prices, rates and quantities are REAL.
-- Each business area adds its tables below under its own heading.

-- Organisation: outlets, provinces and cities, reminder settings ----------

CREATE TABLE rshop (
    RShopID      INTEGER PRIMARY KEY,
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
    ProvinceID   INTEGER PRIMARY KEY,
    provincename TEXT COLLATE NOCASE
);

CREATE TABLE city (
    CityID     INTEGER PRIMARY KEY,
    cityname   TEXT COLLATE NOCASE,
    ProvinceID INTEGER
);
CREATE INDEX city_province ON city (ProvinceID);

CREATE TABLE tx (
    txID INTEGER PRIMARY KEY,
    qx   TEXT COLLATE NOCASE
);

-- Staff and operators (login columns; the staff area adds the rest) --------

CREATE TABLE employee (
    EmployeeID   INTEGER PRIMARY KEY,
    EmployeeName TEXT COLLATE NOCASE,
    UserN        TEXT COLLATE NOCASE,   -- login name; NULL for staff who are not operators
    Password     TEXT,                  -- salted hash; NULL: the initial password applies
    Powers       TEXT,                  -- granted permission ids, each between commas: ,0,,1,,7,
    PMiaoShu     TEXT COLLATE NOCASE    -- description of the operator account
);
CREATE INDEX employee_login ON employee (UserN);

-- Members (the columns the reminders read; the member area adds the rest) --

CREATE TABLE cus (
    cusID          INTEGER PRIMARY KEY,
    CustomerNumber TEXT COLLATE NOCASE,
    CustomerName   TEXT COLLATE NOCASE,
    Phone          TEXT COLLATE NOCASE,
    JSSJ           DATETIME,            -- end of membership
    Birthdate      DATETIME
);
CREATE INDEX cus_number ON cus (CustomerNumber);

-- Charge lines (the columns the reminders read; the money area adds the rest)

CREATE TABLE ys (
    YSID     INTEGER PRIMARY KEY,
    status   TEXT COLLATE NOCASE,       -- '完成' once settled
    wldw     TEXT COLLATE NOCASE,       -- card number charged; '1001' for walk-in sales
    BH       TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    YF       REAL,
    zkl      REAL,
    sl       REAL,
    SumFee   REAL,
    Employee TEXT COLLATE NOCASE,
    DateOn   DATETIME,
    Descri1  TEXT COLLATE NOCASE
);
CREATE INDEX ys_card ON ys (wldw, status);

-- Catalogue, purchasing and retail ------------------------------------------
-- Documents and lines name products, suppliers and warehouses by their text,
-- never by catalogue ID. A header and its lines meet through the number
-- (header BH, line bh), so purchase orders, purchase returns and retail
-- orders each keep their numbers unique; retail returns carry the number of
-- their retail order and may share it. Every header's Status
-- starts as '未审核'; the audits move it to '已审核' and the stock audits to
-- '已完成'.

CREATE TABLE cplx (
    cplxID INTEGER PRIMARY KEY,
    mc     TEXT COLLATE NOCASE              -- product type
);
CREATE INDEX cplx_mc ON cplx (mc);

CREATE TABLE cpmc (
    cpmcID INTEGER PRIMARY KEY,
    mc     TEXT COLLATE NOCASE,             -- product name under a type
    cplxID INTEGER                          -- the type it belongs to
);
CREATE INDEX cpmc_parent ON cpmc (cplxID, mc);

CREATE TABLE fac (
    FacID INTEGER PRIMARY KEY,
    mc    TEXT COLLATE NOCASE               -- brand
);
CREATE INDEX fac_mc ON fac (mc);

CREATE TABLE jxtype (
    jxtypeID INTEGER PRIMARY KEY,
    mc       TEXT COLLATE NOCASE,           -- model under a brand
    facID    INTEGER                        -- the brand it belongs to
);
CREATE INDEX jxtype_parent ON jxtype (facID, mc);

CREATE TABLE Dealer (
    DealerID   INTEGER PRIMARY KEY,
    DealerName TEXT COLLATE NOCASE,
    address    TEXT COLLATE NOCASE,
    Phone      TEXT COLLATE NOCASE,
    Email      TEXT COLLATE NOCASE,
    Contract   TEXT COLLATE NOCASE,         -- contact person
    Descri     TEXT COLLATE NOCASE
);

CREATE TABLE ck (
    ckID      INTEGER PRIMARY KEY,
    RShopName TEXT COLLATE NOCASE,          -- outlet the warehouse belongs to, by name
    mc        TEXT COLLATE NOCASE,          -- warehouse name
    Descri    TEXT COLLATE NOCASE
);

CREATE TABLE cgdd (
    cgddID   INTEGER PRIMARY KEY,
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
    ddnrID   INTEGER PRIMARY KEY,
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
    cgthID   INTEGER PRIMARY KEY,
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
    thnrID   INTEGER PRIMARY KEY,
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
    lsddID   INTEGER PRIMARY KEY,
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
    lsNRID   INTEGER PRIMARY KEY,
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
    th       TEXT COLLATE NOCASE DEFAULT NULL  -- 'th' once returned
);
CREATE INDEX lsnr_bh ON lsnr (bh);

CREATE TABLE lsthd (
    lsthdID  INTEGER PRIMARY KEY,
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
    dqKCID  INTEGER PRIMARY KEY,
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
    bj      TEXT COLLATE NOCASE         -- receipt number of the checkout that wrote the row
);
-- The current-stock list reads this index alone, already in group order.
CREATE INDEX dqkc_stock ON dqkc (lxmc, MC, fac, jxtype, bh, ck, djj, gjj, xsjg, sl, JSumFee);
CREATE INDEX dqkc_code ON dqkc (bh, ck);
CREATE INDEX dqkc_warehouse ON dqkc (ck);
CREATE INDEX dqkc_checkout ON dqkc (bj);

-- Stock receipts: the lines are those of the source document named by ddbh.
CREATE TABLE rkd (
    rkdID    INTEGER PRIMARY KEY,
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
CREATE INDEX rkd_date ON rkd (DateOn);
CREATE TRIGGER rkd_number_taken BEFORE INSERT ON rkd
    WHEN EXISTS (SELECT 1 FROM rkd WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '入库单编号重复'); END;

-- Stock issues: the lines are those of the purchase return or retail order in ddbh.
CREATE TABLE ckd (
    ckdID    INTEGER PRIMARY KEY,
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
CREATE INDEX ckd_date ON ckd (DateOn);
CREATE TRIGGER ckd_number_taken BEFORE INSERT ON ckd
    WHEN EXISTS (SELECT 1 FROM ckd WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '出库单编号重复'); END;

-- Transfers between warehouses and their lines.
CREATE TABLE zkd (
    zkdID    INTEGER PRIMARY KEY,
    BH       TEXT COLLATE NOCASE,
    ckc      TEXT COLLATE NOCASE,       -- out-warehouse
    CKr      TEXT COLLATE NOCASE,       -- in-warehouse
    dateon   DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE DEFAULT '未审核'
);
CREATE UNIQUE INDEX zkd_number ON zkd (BH);
CREATE INDEX zkd_date ON zkd (dateon);
CREATE TRIGGER zkd_number_taken BEFORE INSERT ON zkd
    WHEN EXISTS (SELECT 1 FROM zkd WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '转库单编号重复'); END;

CREATE TABLE zkdnr (
    zkdnrID INTEGER PRIMARY KEY,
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
    kctzID   INTEGER PRIMARY KEY,
    BH       TEXT COLLATE NOCASE,
    LX       TEXT COLLATE NOCASE,
    CK       TEXT COLLATE NOCASE,
    TZSJ     DATETIME,
    Employee TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    Status   TEXT COLLATE NOCASE DEFAULT '未审核'
);
CREATE UNIQUE INDEX kctz_number ON kctz (BH);
CREATE INDEX kctz_date ON kctz (TZSJ);
CREATE TRIGGER kctz_number_taken BEFORE INSERT ON kctz
    WHEN EXISTS (SELECT 1 FROM kctz WHERE BH = NEW.BH)
BEGIN SELECT RAISE(ABORT, '库存调整单编号重复'); END;
CREATE TRIGGER kctz_number_taken_on_change BEFORE UPDATE OF BH ON kctz
    WHEN EXISTS (SELECT 1 FROM kctz WHERE BH = NEW.BH AND kctzID <> NEW.kctzID)
BEGIN SELECT RAISE(ABORT, '库存调整单编号重复'); END;

CREATE TABLE tznr (
    TZNRID   INTEGER PRIMARY KEY,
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

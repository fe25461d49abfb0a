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

-- Charge lines: one receivable of a member card or the walk-in card '1001',
-- open until checkout settles it ('完成'); the income statistics count the
-- settled ones by payment time.

CREATE TABLE ys (
    YSID     INTEGER PRIMARY KEY,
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
CREATE INDEX ys_card ON ys (wldw, status);
CREATE INDEX ys_paid ON ys (status, FKSJ);
CREATE INDEX ys_receipt ON ys (YSBH);

-- Charges, checkout, accounts and statistics ------------------------------

-- One row per checkout or walk-in sale.
CREATE TABLE skjl (
    SKJLID   INTEGER PRIMARY KEY,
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

-- The club's money accounts. Nothing but the key is unique.
CREATE TABLE zw (
    zwID   INTEGER PRIMARY KEY,
    MC     TEXT COLLATE NOCASE,         -- account name
    zh     TEXT COLLATE NOCASE,         -- account number, by which other tables name it
    ye     REAL,                        -- current balance
    Descri TEXT COLLATE NOCASE
);
CREATE INDEX zw_number ON zw (zh);

-- Payables to outside counterparties. The system never inserts them: the
-- database comes with them, and payment vouchers settle them.
CREATE TABLE yf (
    YFID     INTEGER PRIMARY KEY,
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

-- What the income and expense lists showed when they were last printed.
CREATE TABLE lsys (
    lsysID   INTEGER PRIMARY KEY,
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
    lsyfID   INTEGER PRIMARY KEY,
    YFBH     TEXT COLLATE NOCASE,
    BH       TEXT COLLATE NOCASE,
    WLDW     TEXT COLLATE NOCASE,
    SumFee   REAL,
    Employee TEXT COLLATE NOCASE,
    ZH       TEXT COLLATE NOCASE,
    Descri   TEXT COLLATE NOCASE,
    FKSJ     DATETIME
);

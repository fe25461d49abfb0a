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

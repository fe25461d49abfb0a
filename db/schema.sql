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

-- Staff, coaches and operators: one row per person on the club's books ----

CREATE TABLE employee (
    EmployeeID   INTEGER PRIMARY KEY,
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

-- Staff, courses, coaching and fitness ------------------------------------
-- People, positions, shifts, outlets, courses and classrooms are named in
-- these tables by their text, never by their key.

CREATE TABLE gw (                       -- positions
    gwID INTEGER PRIMARY KEY,
    mc   TEXT COLLATE NOCASE
);

CREATE TABLE bcsz (                     -- shifts; times are 'H:M' text, tolerances minute counts as typed
    bcszID INTEGER PRIMARY KEY,
    sj     TEXT COLLATE NOCASE,         -- start
    mc     TEXT COLLATE NOCASE,
    sj1    TEXT COLLATE NOCASE,         -- end
    cd     TEXT COLLATE NOCASE,         -- minutes late
    zt     TEXT COLLATE NOCASE,         -- minutes early
    kg     TEXT COLLATE NOCASE,         -- minutes absent
    descri TEXT COLLATE NOCASE
);

CREATE TABLE cq (                       -- attendance register
    CQID     INTEGER PRIMARY KEY,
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
    kcszID INTEGER PRIMARY KEY,
    BH     TEXT COLLATE NOCASE,
    MC     TEXT COLLATE NOCASE,
    RSHOP  TEXT COLLATE NOCASE,
    LS     TEXT COLLATE NOCASE,         -- teacher
    JS     TEXT COLLATE NOCASE,         -- classroom
    SL     TEXT COLLATE NOCASE          -- number of students, as typed
);

CREATE TABLE ks (                       -- lesson periods
    ksID INTEGER PRIMARY KEY,
    BH   TEXT COLLATE NOCASE,
    sksj TEXT COLLATE NOCASE,
    xksj TEXT COLLATE NOCASE
);

CREATE TABLE js (                       -- classrooms
    jsID INTEGER PRIMARY KEY,
    BH   TEXT COLLATE NOCASE,
    mc   TEXT COLLATE NOCASE,
    sl   TEXT COLLATE NOCASE            -- capacity, as typed
);
CREATE INDEX js_name ON js (mc);

CREATE TABLE ksf (                      -- lesson-fee rules
    ksfID     INTEGER PRIMARY KEY,
    BH        TEXT COLLATE NOCASE,
    ls        TEXT COLLATE NOCASE,
    kc        TEXT COLLATE NOCASE,
    dkf       REAL,                     -- fee per lesson taught
    ChiDao    REAL,                     -- deduction for lateness
    QingJia   REAL,                     -- deduction for leave
    KuangGong REAL                      -- deduction for absence
);

CREATE TABLE sjgm (                     -- private-training purchases
    sjgmID   INTEGER PRIMARY KEY,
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

CREATE TABLE sjxf (                     -- private-training consumptions
    sjxfID   INTEGER PRIMARY KEY,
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

CREATE TABLE xlxm (                     -- training exercises
    XLXMID INTEGER PRIMARY KEY,
    mc     TEXT COLLATE NOCASE,
    bh     TEXT COLLATE NOCASE,
    zjm    TEXT COLLATE NOCASE,         -- mnemonic code
    Descri TEXT COLLATE NOCASE
);

CREATE TABLE jssz (                     -- fitness measurements; measures are kept as typed
    JSSZID INTEGER PRIMARY KEY,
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
    JSJHID  INTEGER PRIMARY KEY,
    bh      TEXT COLLATE NOCASE,        -- member card number
    dateon  DATETIME,
    dateoff DATETIME,
    mc      TEXT COLLATE NOCASE,
    nr      TEXT COLLATE NOCASE,
    Descri  TEXT COLLATE NOCASE
);
CREATE INDEX jsjh_card ON jsjh (bh);

CREATE TABLE xqs (                      -- schedule groups (weekdays), shipped in db/seed.sql
    xqsID INTEGER PRIMARY KEY,
    mc    TEXT COLLATE NOCASE
);

CREATE TABLE pk (                       -- class schedule
    pkID   INTEGER PRIMARY KEY,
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
    yyID   INTEGER PRIMARY KEY,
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
    sjyyID   INTEGER PRIMARY KEY,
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

CREATE TABLE pb (                       -- rota
    pbID     INTEGER PRIMARY KEY,
    rshop    TEXT COLLATE NOCASE,
    mc       TEXT COLLATE NOCASE,       -- shift name
    employee TEXT COLLATE NOCASE,
    dateon   DATETIME,
    bh       TEXT COLLATE NOCASE        -- rota number
);
CREATE INDEX pb_number ON pb (bh);

CREATE TABLE qjtb (                     -- leave and shift swaps against a rota entry
    QJTBID    INTEGER PRIMARY KEY,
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

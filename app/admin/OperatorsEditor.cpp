// The operators and their permissions. Passwords are never shown: the box
// starts empty, and a change with an empty box keeps the stored password.

#include "admin/AdminWindows.h"

#include "main/Permissions.h"
#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Library.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// Shared by the queries that show or write a staff row, so the field names used below have to
// appear here. The trailing blank lets callers append WHERE or ORDER BY directly.
const char* const OperatorColumns =
    "SELECT EmployeeID, EmployeeName, UserN, Password, Powers, PMiaoShu FROM employee ";

// The ids of a stored permission string from `from` on (kept by a save,
// since the editor has no box for them).
std::set<int> grantedFrom(const QString& powers, int from) {
    std::set<int> ids;
    for (int id = from; id < PermissionCount; ++id)
        if (grants(powers, id))
            ids.insert(id);
    return ids;
}

// Chooses the row to change among the current record set's rows: the one
// last looked up when it is among them, else the first.
void moveToTarget(db::EditableRecordSet& rs, std::optional<long long> preferred) {
    // Needs at least one row. Names and logins are not assumed to be unique: with rows 3 and 8
    // matching, a last lookup of 8 picks 8, while a last lookup of 5 picks 3.
    rs.moveFirst();
    if (!preferred)
        return;
    for (; !rs.eof(); rs.moveNext())
        if (rs.field("EmployeeID") == std::to_string(*preferred))
            return;
    // The search has run past the last row, so the cursor must be brought back before a field is
    // read.
    rs.moveFirst();
}
} // namespace

OperatorsEditor::OperatorsEditor(QWidget* parent) : Dialog(parent, QStringLiteral("权限设置")) {
    setObjectName(QStringLiteral("frmPower"));
    holdEntries();
    auto* layout = new QVBoxLayout(this);
    FormGrid fields(this, 2);
    name_ = fields.add(QStringLiteral("姓名"), new TextCombo(this, QStringLiteral("Combo2")));
    fields.skip();
    login_ = fields.add(QStringLiteral("账号"), new TextCombo(this, QStringLiteral("Combo1")));
    password_ = fields.add(QStringLiteral("密码"), makeEdit(this, QStringLiteral("Text1(0)"), {}, 10, true));
    description_ = makeEdit(this, QStringLiteral("Text1(1)"));
    description_->hide();
    layout->addLayout(fields.layout());

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    const auto& table = permissionTable();
    for (const EditorTab& tab : editorTabs()) {
        auto* page = new QWidget(tabs);
        auto* pageLayout = new QGridLayout(page);
        // Counts the framed groups of a tab and places them three to a row: the fourth has slot 3
        // and goes to row 1, column 0.
        int slot = 0;
        for (const EditorGroup& group : tab.groups) {
            QWidget* holder = page;
            QGridLayout* boxes = pageLayout;
            // A group with an empty caption gets no frame and takes no slot; its boxes go straight
            // into the page's own grid.
            if (*group.caption) {
                auto* frame = new QGroupBox(QString::fromUtf8(group.caption), page);
                boxes = new QGridLayout(frame);
                holder = frame;
                pageLayout->addWidget(frame, slot / 3, slot % 3);
                ++slot;
            }
            int n = 0;
            for (int id : group.ids) {
                auto* box = new QCheckBox(QString::fromUtf8(table[static_cast<std::size_t>(id)].box), holder);
                box->setObjectName(QStringLiteral("Check1(%1)").arg(id));
                // Indexed by permission id, not by position on the tab. showPowers and checkedIds
                // use the entries from 0 to EditorPermissionCount - 1 without a null test, so the
                // tabs together must list each of those ids, and an id must fit the array.
                boxes_[static_cast<std::size_t>(id)] = box;
                boxes->addWidget(box, n / 2, n % 2);
                ++n;
            }
        }
        tabs->addTab(page, QString::fromUtf8(tab.caption));
    }
    layout->addWidget(tabs);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command3"), QStringLiteral("删除"), [this] { remove(); }));
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command1"), QStringLiteral("新增"), [this] { add(); }));
    buttons->addWidget(
        makeButton(this, QStringLiteral("Command2"), QStringLiteral("修改"), [this] { modify(); }));
    auto* quit = makeButton(this, QStringLiteral("Command4"), QStringLiteral("退出"), [this] { leave(); });
    makeDefault(quit);
    buttons->addWidget(quit);
    layout->addLayout(buttons);

    // Typing and picking from the list lead to the same lookup. It is guarded, so a failing query
    // shows its description and leaves no record set open.
    name_->setChangeHandler([this](const QString& text) { guardedAction([&] { lookup(false, text); }); });
    name_->setClickHandler([this](const QString& text) { guardedAction([&] { lookup(false, text); }); });
    login_->setChangeHandler([this](const QString& text) { guardedAction([&] { lookup(true, text); }); });
    login_->setClickHandler([this](const QString& text) { guardedAction([&] { lookup(true, text); }); });

    // The facade has to exist before fillLists, which runs its query through it.
    dbc_ = newFacade();
    fillLists();
    powers_.clear(); // the boxes keep what the first row showed
}

// Reads the whole staff table into both lists, then shows the row with the lowest EmployeeID. It
// runs at the start and after each successful write.
void OperatorsEditor::fillLists() {
    dbc_->ExecuteSql(std::string(OperatorColumns) + "ORDER BY EmployeeID");
    auto& rs = dbc_->SqlResultRs();
    // Without staff rows the boxes, the lists and currentId_ keep what they held.
    if (!rs.isOpen() || rs.recordCount() == 0) {
        rs.close();
        return;
    }
    QStringList logins, names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Null entries are left out of each list separately, so the two can differ in length, and
        // a position in one says nothing about the other. Three staff members of whom one has a
        // null login give three names and two logins.
        if (!rs.isNull("UserN"))
            logins << q(rs.field("UserN"));
        if (!rs.isNull("EmployeeName"))
            names << q(rs.field("EmployeeName"));
    }
    login_->setItems(logins);
    name_->setItems(names);
    // The loop ended behind the last row, so the cursor goes back before the first row is shown.
    rs.moveFirst();
    login_->setText(q(rs.field("UserN")), true);
    name_->setText(q(rs.field("EmployeeName")), true);
    password_->clear();
    description_->setText(q(rs.field("PMiaoShu")));
    powers_ = q(rs.field("Powers"));
    currentId_ = std::stoll(rs.field("EmployeeID"));
    showPowers();
    rs.close();
}

// Fills the window from the row whose login or name matches the text. The column is one of two
// fixed names and may be joined into the statement; the text itself is bound as a parameter.
// Trailing blanks and ASCII case are ignored, so "Admin" finds a login stored as "admin" with
// padding. Of several matches the lowest EmployeeID is shown.
void OperatorsEditor::lookup(bool byLogin, const QString& text) {
    const std::string column = byLogin ? "UserN" : "EmployeeName";
    dbc_->ExecuteSql(std::string(OperatorColumns) + "WHERE rtrim(" + column +
                         ") = rtrim(?) COLLATE NOCASE ORDER BY EmployeeID",
                     {s(text)});
    auto& rs = dbc_->SqlResultRs();
    if (rs.isOpen() && rs.recordCount() > 0) {
        rs.moveFirst();
        // Only the other box is filled; the one the text came from is left to the user.
        if (byLogin)
            name_->setText(q(rs.field("EmployeeName")), true);
        else
            login_->setText(q(rs.field("UserN")), true);
        // An empty box is what tells modify() to keep the stored password, so nothing typed for
        // the previous operator may remain.
        password_->clear();
        description_->setText(q(rs.field("PMiaoShu")));
        powers_ = q(rs.field("Powers"));
        currentId_ = std::stoll(rs.field("EmployeeID"));
    }
    // Also runs when nothing matched: the check boxes then return to powers_, and currentId_ still
    // names the operator found before.
    showPowers();
    rs.close();
    // The boxes show the operator as stored: nothing typed is kept yet.
    entriesStored();
}

// Covers just the permissions that have a box. Those from EditorPermissionCount on are not visible
// here, and modify() carries them over with grantedFrom.
void OperatorsEditor::showPowers() {
    for (int id = 0; id < EditorPermissionCount; ++id)
        boxes_[static_cast<std::size_t>(id)]->setChecked(grants(powers_, id));
}

std::set<int> OperatorsEditor::checkedIds() const {
    std::set<int> ids;
    for (int id = 0; id < EditorPermissionCount; ++id)
        if (boxes_[static_cast<std::size_t>(id)]->isChecked())
            ids.insert(id);
    return ids;
}

// Tells whether a different staff row already has this login. `except` is the row being changed;
// without it any match counts, as add() needs. A blank login is never taken, so several staff
// members may go without one.
bool OperatorsEditor::loginTakenByOther(const std::string& login, std::optional<long long> except) {
    if (q(login).trimmed().isEmpty())
        return false;
    // Replaces the facade's current record set, the same one the callers use. They must have read
    // what they need from theirs and closed it before calling.
    dbc_->ExecuteSql("SELECT EmployeeID FROM employee WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE", {login});
    auto& rs = dbc_->SqlResultRs();
    // The row's own match must not end the search: with rows 4 and 9 matching and 4 excepted, the
    // loop passes 4 and finds 9.
    bool taken = false;
    if (rs.isOpen())
        for (rs.moveFirst(); !rs.eof() && !taken; rs.moveNext())
            taken = !except || rs.field("EmployeeID") != std::to_string(*except);
    rs.close();
    return taken;
}

bool OperatorsEditor::guardedAction(const std::function<void()>& action) {
    return guarded(action, [this](const std::exception& error) {
        // The action may have failed between its query and its own close, so the set is closed
        // here, before the box holds up the program.
        dbc_->SqlResultRs().close();
        failureBox(this, error);
    });
}

// Runs the common course of add, modify and remove. A refusal has already shown its own message,
// and a failure has been reported by the guard, so both return silently.
void OperatorsEditor::save(const std::function<bool()>& write) {
    bool written = false;
    if (!guardedAction([&] { written = write(); }) || !written)
        return;
    entriesStored();
    // Guarded separately from the write: if the refill fails, its error is shown, but the success
    // message still follows because the change itself is stored.
    guardedAction([this] { fillLists(); });
    infoBox(this, QStringLiteral("操作完成"));
}

void OperatorsEditor::add() {
    // Needs no database, so it comes before save(). The login check does query, and therefore runs
    // inside the guarded write.
    if (password_->text().isEmpty())
        return refuse(this, QStringLiteral("密码不能为空"), password_);
    save([this] {
        const std::string login = s(login_->text());
        if (loginTakenByOther(login, std::nullopt)) {
            refuse(this, QStringLiteral("该账号已存在"), login_);
            return false;
        }
        // A new row has no earlier permissions to preserve, so the checked boxes are the whole
        // set, unlike in modify().
        powers_ = powersString(checkedIds());
        // No staff member has to be read for an insert: the query supplies the columns, and addNew
        // the row. EmployeeID is not set here.
        dbc_->ExecuteSql(std::string(OperatorColumns) + "WHERE EmployeeID IS NULL");
        auto& rs = dbc_->SqlResultRs();
        rs.addNew();
        rs.setField("UserN", login);
        rs.setField("EmployeeName", s(name_->text()));
        rs.setField("Powers", s(powers_));
        rs.setField("Password", s(password_->text()));
        rs.setField("PMiaoShu", s(description_->text()));
        rs.update();
        rs.close();
        return true;
    });
}

// Finds the staff row by name and writes login, permissions, description and, if typed, the
// password. The name is the search key and is not itself written, so this cannot rename anyone.
void OperatorsEditor::modify() {
    save([this] {
        dbc_->ExecuteSql(std::string(OperatorColumns) +
                             "WHERE rtrim(EmployeeName) = rtrim(?) COLLATE NOCASE ORDER BY EmployeeID",
                         {s(name_->text())});
        auto& rs = dbc_->SqlResultRs();
        if (!rs.isOpen() || rs.recordCount() == 0) {
            rs.close();
            refuse(this, QStringLiteral("没有找到该姓名的记录，未修改"), nullptr);
            return false;
        }
        // Several people may share the name; the one last looked up is preferred over the first
        // match.
        moveToTarget(rs, currentId_);
        const long long id = std::stoll(rs.field("EmployeeID"));
        // A row without a login belongs to a staff member who is only now becoming an operator.
        // There is no password to keep in that case, so an empty box is refused; for an existing
        // operator it means no change.
        const bool newOperator = q(rs.field("UserN")).isEmpty();
        const QString stored = q(rs.field("Powers"));
        if (password_->text().isEmpty() && newOperator) {
            rs.close();
            refuse(this, QStringLiteral("密码不能为空"), password_);
            return false;
        }
        const std::string login = s(login_->text());
        // The id, the stored permissions and the login are held as copies by now. The set has to
        // be closed here because the check that follows runs its own query on the same facade.
        rs.close();
        if (loginTakenByOther(login, id)) {
            refuse(this, QStringLiteral("该账号已存在"), login_);
            return false;
        }
        std::set<int> ids = checkedIds();
        // Without this, saving would drop the permissions the editor has no box for: a stored
        // grant for id EditorPermissionCount + 1 would vanish although the operator never saw it.
        ids.merge(grantedFrom(stored, EditorPermissionCount));
        powers_ = powersString(ids);
        // Selects again by id, so the update reaches the chosen person and not a namesake. The row
        // may have disappeared since the first query, which is why the count is tested once more.
        dbc_->ExecuteSql(std::string(OperatorColumns) + "WHERE EmployeeID = ?",
                         {static_cast<std::int64_t>(id)});
        auto& target = dbc_->SqlResultRs();
        if (!target.isOpen() || target.recordCount() == 0) {
            target.close();
            refuse(this, QStringLiteral("没有找到该姓名的记录，未修改"), nullptr);
            return false;
        }
        target.moveFirst();
        target.setField("UserN", login);
        target.setField("Powers", s(powers_));
        if (!password_->text().isEmpty())
            target.setField("Password", s(password_->text()));
        target.setField("PMiaoShu", s(description_->text()));
        target.update();
        target.close();
        // save() refills the lists next and thereby sets currentId_ to the first row; this value
        // lasts only if the refill fails or finds no rows.
        currentId_ = id;
        return true;
    });
}

// Searches by login, where modify() searches by name, and deletes the entire staff row, not just
// its permissions.
void OperatorsEditor::remove() {
    save([this] {
        dbc_->ExecuteSql(std::string(OperatorColumns) +
                             "WHERE rtrim(UserN) = rtrim(?) COLLATE NOCASE ORDER BY EmployeeID",
                         {s(login_->text())});
        auto& rs = dbc_->SqlResultRs();
        // The blank test matters: a blank text would match staff whose stored login is blank, and
        // one of them would be deleted.
        if (login_->text().trimmed().isEmpty() || !rs.isOpen() || rs.recordCount() == 0) {
            rs.close();
            refuse(this, QStringLiteral("没有找到该账号，未删除"), nullptr);
            return false;
        }
        // Among rows with the same login, the one last looked up is deleted, or the first if it is
        // not among them.
        moveToTarget(rs, currentId_);
        rs.deleteCurrent();
        rs.close();
        return true;
    });
}

namespace {
// The key repeats the object name set in the constructor.
void registerOperatorsEditor() {
    registerDialog<OperatorsEditor>(QStringLiteral("frmPower"));
}
} // namespace
TAVIK_REGISTER(registerOperatorsEditor);

} // namespace tavik::ui

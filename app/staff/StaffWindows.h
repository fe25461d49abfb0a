#pragma once

// The course, coaching, fitness and staff windows. The main window reaches
// them through the registrations of each file; the tests create them directly.

#include "staff/StaffCommon.h"
#include "ui/Dialog.h"
#include "ui/FitnessOwner.h"
#include "ui/Form.h"
#include "ui/MemberPanel.h"

#include <QTimeEdit>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTabWidget;

namespace tavik::ui {

class ReportList;
class TextCombo;

// ---- staff and coaches

// A staff member's or a coach's record: added, changed or only shown.
class EmployeeWindow : public Dialog {
public:
    enum class Role { Staff, Coach };
    enum class Mode { Add, Modify, View };
    EmployeeWindow(QWidget* parent, Role role, Mode mode, std::optional<Id> id = std::nullopt);

private:
    void load();
    // The checks on saving, in the order of the boxes; then store().
    void save();
    void store();

    Role role_;
    Mode mode_;
    std::optional<Id> id_;
    QString group_;                   // a coach's work group, written back as loaded
    QLineEdit* groupBox_ = nullptr;   // the coach view's 班组
    QLineEdit* statusText_ = nullptr; // the coach view's 状态
    QLineEdit *name_, *licence_, *file_, *address_, *phone_, *age_, *remark_;
    QComboBox *sex_, *education_;
    QComboBox* position_ = nullptr;    // staff only
    QComboBox* outlet_ = nullptr;      // not in the coach view
    QComboBox* status_ = nullptr;      // not when adding
    QDateEdit* hiredPicker_ = nullptr; // when adding
    QLineEdit* hiredText_ = nullptr;   // otherwise
    QPushButton* ok_ = nullptr;
};

// ---- positions

class PositionsWindow : public Dialog {
public:
    explicit PositionsWindow(QWidget* parent = nullptr);
    void fillPositions();

private:
    void add();
    void remove();
    QComboBox* names_;
};

// ---- shifts

class ShiftsWindow : public Dialog {
public:
    explicit ShiftsWindow(QWidget* parent = nullptr);
    void showShifts();
    ReportList* list() const { return list_; }

private:
    void edit();
    void remove();
    ReportList* list_;
};

// Adds a shift (no ID) or changes the one with the ID.
class ShiftDialog : public Dialog {
public:
    ShiftDialog(ShiftsWindow* owner, std::optional<Id> id);

private:
    void save();
    ShiftsWindow* owner_;
    std::optional<Id> id_;
    QLineEdit *name_, *late_, *early_, *absent_, *remark_;
    QTimeEdit *start_, *end_;
};

// ---- rota

class RotaWindow : public Dialog {
public:
    explicit RotaWindow(QWidget* parent = nullptr);
    void showRota();
    ReportList* list() const { return list_; }

private:
    void edit();
    void remove();
    ReportList* list_;
};

// Adds a rota entry (no ID) or changes the one with the ID.
class RotaDialog : public Dialog {
public:
    RotaDialog(RotaWindow* owner, std::optional<Id> id);

private:
    void save();
    RotaWindow* owner_;
    std::optional<Id> id_;
    QLineEdit* number_;
    QDateEdit* date_;
    QComboBox *employee_, *shift_, *outlet_;
};

// ---- leave and shift swaps

class LeaveWindow : public Dialog {
public:
    explicit LeaveWindow(QWidget* parent = nullptr);
    void showRota();
    void showLeave();
    ReportList* rota() const { return rota_; }
    ReportList* records() const { return records_; }

private:
    void handOver();
    void edit();
    void remove();
    ReportList *rota_, *records_;
};

// Records a handover of a rota entry (adding) or changes a leave record.
class LeaveDialog : public Dialog {
public:
    // `id`: the rota entry handed over (adding) or the record changed.
    LeaveDialog(LeaveWindow* owner, bool adding, Id id);

private:
    void loadEntry();
    void loadRecord();
    void save();
    LeaveWindow* owner_;
    bool adding_;
    Id id_;
    QLineEdit *number_, *remark_;
    QDateEdit* date_;
    QComboBox *outlet_, *shift_, *former_, *newEmployee_, *type_;
    QLabel* rotaNumber_;
};

// ---- attendance

class AttendanceAddWindow : public Dialog {
public:
    explicit AttendanceAddWindow(QWidget* parent = nullptr);

private:
    void take(int row);
    void save();
    ReportList* staff_;
    QLineEdit *name_, *number_;
    QComboBox* outlet_;
    QDateEdit* date_;
    QRadioButton *late_, *early_, *leave_, *absent_;
};

class AttendanceSearchWindow : public Dialog {
public:
    explicit AttendanceSearchWindow(QWidget* parent = nullptr);

private:
    void search();
    QComboBox *outlet_, *employee_;
    QCheckBox* byDate_;
    QDateEdit *from_, *to_;
};

// ---- training exercises

// Adds an exercise (no ID) or changes the one with the ID.
class ExerciseDialog : public Dialog {
public:
    ExerciseDialog(QWidget* parent, std::optional<Id> id);

private:
    void save();
    std::optional<Id> id_;
    QLineEdit *number_, *name_, *code_;
    QPlainTextEdit* essentials_;
    QPushButton* ok_ = nullptr;
};

// ---- course settings

class CourseSettingsWindow : public Dialog {
public:
    explicit CourseSettingsWindow(QWidget* parent = nullptr);
    void showCourses();
    void showPeriods();
    void showClassrooms();
    void showFees();
    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
    ReportList *courses_, *periods_, *classrooms_, *fees_;
};

// The four add dialogs of the course settings, each storing one row.
class CourseSettingDialog : public Dialog {
public:
    enum class Kind { Course, LessonPeriod, Classroom, LessonFee };
    CourseSettingDialog(CourseSettingsWindow* owner, Kind kind);

private:
    QLineEdit* numberBox(const QString& objectName, const QString& caption, FormGrid& grid);
    void save();
    CourseSettingsWindow* owner_;
    Kind kind_;
    QLineEdit *number_, *name_ = nullptr, *teacher_ = nullptr, *room_ = nullptr, *places_ = nullptr;
    QComboBox *outlet_ = nullptr, *substitute_ = nullptr;
    QLineEdit *fee_ = nullptr, *late_ = nullptr, *leave_ = nullptr, *absent_ = nullptr;
    QTimeEdit *start_ = nullptr, *end_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// ---- class schedule

// The classes of one schedule group: listed, added and deleted.
class ScheduleDialog : public Dialog {
public:
    ScheduleDialog(QWidget* parent, const QString& group);
    void showClasses(const QString& group);

private:
    void showCapacity();
    void add();
    void removeSelected();
    QLabel* group_;
    ReportList* classes_;
    QComboBox *course_, *teacher_, *room_, *places_;
    QDateEdit* date_;
    QTimeEdit *start_, *end_;
    QLineEdit* remark_;
};

// ---- course booking

class BookingWindow : public Dialog {
public:
    explicit BookingWindow(QWidget* parent = nullptr);
    void showBookings(const QString& card);
    QString card() const;

private:
    bool cardGiven();
    void toolbar(Button button);
    MemberPanel member_;
    ReportList* bookings_;
};

// Books the member of the booking window onto a scheduled class.
class BookClassDialog : public Dialog {
public:
    explicit BookClassDialog(BookingWindow* owner);

private:
    void searchKindChosen(const QString& kind);
    void showChoice(bool byDate);
    void search();
    void fill(const Records<PKRecord>& classes);
    void book();
    BookingWindow* owner_;
    QComboBox* searchBy_;
    QComboBox* choice_;
    QDateEdit* date_;
    ReportList* classes_;
};

// ---- private training

// The purchases (or consumptions) of private-training hours of a card: the
// card windows add and delete rows, the record windows only browse them.
class TrainingLedgerWindow : public Dialog {
public:
    enum class Kind { Purchases, Consumptions };
    TrainingLedgerWindow(QWidget* parent, Kind kind, bool records);
    void showMemberRecords(const QString& card);
    void showAllRecords();
    QString card() const;
    QString memberName() const;

private:
    void showMember(const QString& card);
    // Fills the list from a row reader of the library (ID first, then the
    // columns in the list's order).
    void fill(const std::function<bool(const eTavecDBCall::RowSink&)>& read);
    void toolbar(Button button);
    Kind kind_;
    QLineEdit *card_, *name_, *category_, *until_;
    ReportList* list_;
    QLabel* total_;
};

// Adds one purchase (or consumption) for the card of its ledger window.
class TrainingEntryDialog : public Dialog {
public:
    TrainingEntryDialog(TrainingLedgerWindow* owner, TrainingLedgerWindow::Kind kind);

private:
    void checkTyped(QLineEdit* changed);
    void showAmount();
    void save();
    TrainingLedgerWindow* owner_;
    TrainingLedgerWindow::Kind kind_;
    QLineEdit *number_, *price_ = nullptr, *hours_, *amount_ = nullptr, *remark_;
    QComboBox *coach_, *handler_;
    QDateEdit* date_;
};

// ---- private-coach appointments

class AppointmentWindow : public Dialog {
public:
    explicit AppointmentWindow(QWidget* parent = nullptr);
    void showMemberAppointments(const QString& card);
    QString card() const;

private:
    void toolbar(Button button);
    MemberPanel member_;
    ReportList* appointments_;
};

// The appointments of a coach, for the member of the appointment window.
class CoachAppointmentsDialog : public Dialog {
public:
    explicit CoachAppointmentsDialog(AppointmentWindow* owner);
    void showCoachAppointments(const QString& coach);
    void showAllAppointments();
    QString coach() const;
    AppointmentWindow* owner() const { return owner_; }

private:
    void toolbar(Button button);
    AppointmentWindow* owner_;
    TextCombo* coach_;
    ReportList* appointments_;
};

// One appointment of the member with the coach.
class AppointmentDialog : public Dialog {
public:
    explicit AppointmentDialog(CoachAppointmentsDialog* owner);

private:
    void save();
    CoachAppointmentsDialog* owner_;
    QLineEdit *number_, *remark_;
    QComboBox *type_, *handler_;
    QDateEdit *startDay_, *endDay_;
    QTimeEdit *startTime_, *endTime_;
};

// ---- fitness measurements and plans

class FitnessWindow : public Dialog, public FitnessOwner {
public:
    explicit FitnessWindow(QWidget* parent = nullptr);
    void showMeasurements(const QString& card) override;
    void showPlans(const QString& card) override;
    QString measurementCard() const override;
    QString planCard() const override;
    std::optional<Id> selectedMeasurement() const override;
    std::optional<Id> selectedPlan() const override;

private:
    void toolbar(bool measurements, Button button);
    MemberPanel member_;
    ReportList *measurements_, *plans_;
};

// A measurement added (no ID) or changed. `twin` names the dialogs of the
// member record window ("frmJKZSAdd1", "frmJKZSUpdate1").
class MeasurementDialog : public Dialog {
public:
    MeasurementDialog(QWidget* parent, FitnessOwner& owner, std::optional<Id> id, bool twin);

private:
    void save();
    FitnessOwner& owner_;
    std::optional<Id> id_;
    QDateEdit* date_;
    QLineEdit* boxes_[11];
    QPushButton* ok_ = nullptr;
};

// A plan added (no ID) or changed ("frmJSZSAdd", "frmJSJHUpdate"; with `twin`
// the member record window's "frmJSZSAdd1", "frmJSJHUpdate1").
class PlanDialog : public Dialog {
public:
    PlanDialog(QWidget* parent, FitnessOwner& owner, std::optional<Id> id, bool twin);

private:
    void addExercise();
    void save();
    FitnessOwner& owner_;
    std::optional<Id> id_;
    QDateEdit *start_, *end_;
    QLineEdit *name_, *content_, *remark_;
    QComboBox* exercise_;
    QPushButton* ok_ = nullptr;
};

} // namespace tavik::ui

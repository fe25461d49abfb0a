#include "members/MemberCommon.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <cmath>

namespace tavik::ui::members {

QString singleText(double value) {
    const float single = static_cast<float>(value);
    if (single == 0.0f || std::isnan(single))
        return QStringLiteral("0");
    return QString::asprintf("%.7G", static_cast<double>(single));
}

std::optional<float> singleOf(const QString& text) {
    if (auto number = numberOf(text))
        return static_cast<float>(*number);
    return std::nullopt;
}

QStringList categoryNames() {
    QStringList names;
    if (auto categories = newFacade()->HYSearch())
        for (const auto& category : *categories)
            names << q(category.HName);
    return names;
}

ListFrame* memberFrame() {
    return MainWindow::openFrameOfList(QStringLiteral("lstEnp"));
}

void fillMemberList(ListFrame& frame, const Records<CusRecord>& found) {
    frame.fillColumns(found, {&Cus::CustomerNumber, &Cus::CType, &Cus::CustomerName, &Cus::RHSJ, &Cus::Status,
                              &Cus::Employee, &Cus::Phone, &Cus::Address, &Cus::SSFB});
}

void fillMemberList(ListFrame& frame) {
    frame.fillRows([](const eTavecDBCall::RowSink& rows) { return newFacade()->ShowCusRows(rows); });
}

void showMemberRow(Id id) {
    ListFrame* frame = memberFrame();
    if (!frame || !frame->filled())
        return;
    QStringList texts;
    const auto after = newFacade()->ShowCusRow(id, [&](eTavecDBCall::RowTexts row) {
        for (const auto& text : row.subspan(1))
            texts << q(text);
    });
    if (!after) {
        frame->removeRow(toKey(id));
        return;
    }
    frame->putRow(toKey(id), texts, frame->list()->count() - static_cast<int>(*after));
}

ListFrame* pointsFrame() {
    return MainWindow::openFrameOfList(QStringLiteral("lstJFGL"));
}

namespace {
// Remaining points: JF + JF1 - JF2, each step in single precision. A counter
// that is no number leaves the remainder empty.
QString remainingPoints(std::optional<float> jf, std::optional<float> jf1, std::optional<float> jf2) {
    if (!jf || !jf1 || !jf2)
        return {};
    const float sum = *jf + *jf1;
    return singleText(sum - *jf2);
}

std::optional<float> singleOf(std::string_view text) {
    if (auto number = numberOfUtf8(text))
        return static_cast<float>(*number);
    return std::nullopt;
}
} // namespace

void fillPointsList(ListFrame& frame, const PointsRows& read) {
    frame.fillRows([&](const eTavecDBCall::RowSink& rows) {
        // ID, card number, category, name, JF, JF1, JF2, outlet; the
        // remainder goes in before the outlet.
        return read([&](eTavecDBCall::RowTexts row) {
            const QByteArray remaining =
                remainingPoints(singleOf(row[4]), singleOf(row[5]), singleOf(row[6])).toUtf8();
            const std::string_view texts[] = {
                row[0], row[1],
                row[2], row[3],
                row[4], row[5],
                row[6], std::string_view(remaining.constData(), static_cast<std::size_t>(remaining.size())),
                row[7]};
            rows(texts);
        });
    });
}

void fillPointsList(ListFrame& frame) {
    fillPointsList(frame, [](const eTavecDBCall::RowSink& row) { return newFacade()->ShowJF1Rows(row); });
}

} // namespace tavik::ui::members

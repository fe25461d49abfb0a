#include "members/MemberCommon.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "main/ListFrame.h"
#include "main/MainWindow.h"
#include "ui/Library.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace tavik::ui::members {

namespace {
// The longest text of a single: "-1.234567E-38".
constexpr std::size_t SingleTextRoom = 16;

// `value` in single precision as singleText writes it, into `room`; its
// length. Qt's "%.7G" (which gives the texts a desk has always shown and
// stored) takes a QString and some thousands of instructions, a point list
// row's greater part; std::to_chars rounds alike but for a value exactly
// half-way at the eighth significant digit, which Qt rounds away from zero
// and to_chars to even, so such a value (and one that is no finite number)
// still goes to Qt.
std::size_t writeSingle(double value, std::span<char, SingleTextRoom> room) {
    const float single = static_cast<float>(value);
    if (single == 0.0f || std::isnan(single)) {
        room[0] = '0';
        return 1;
    }
    const double exact = single;
    if (std::isfinite(single)) {
        // Eight significant digits, "-d.dddddddE..": no tie unless the eighth is a 5.
        char eight[SingleTextRoom + 8];
        std::to_chars(eight, eight + sizeof eight, exact, std::chars_format::scientific, 7);
        if (eight[(exact < 0 ? 1 : 0) + 8] != '5') {
            char* end =
                std::to_chars(room.data(), room.data() + room.size(), exact, std::chars_format::general, 7)
                    .ptr;
            std::replace(room.data(), end, 'e', 'E');
            return static_cast<std::size_t>(end - room.data());
        }
    }
    const QByteArray qt = QString::asprintf("%.7G", exact).toLatin1();
    const auto length = std::min(static_cast<std::size_t>(qt.size()), room.size());
    std::copy_n(qt.constData(), length, room.data());
    return length;
}
} // namespace

QString singleText(double value) {
    std::array<char, SingleTextRoom> room;
    return QString::fromLatin1(room.data(), static_cast<qsizetype>(writeSingle(value, room)));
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
// Remaining points: JF + JF1 - JF2, each step in single precision, written
// into `room`. A counter that is no number leaves the remainder empty.
std::string_view remainingPoints(std::optional<float> jf, std::optional<float> jf1, std::optional<float> jf2,
                                 std::span<char, SingleTextRoom> room) {
    if (!jf || !jf1 || !jf2)
        return {};
    const float sum = *jf + *jf1;
    return {room.data(), writeSingle(sum - *jf2, room)};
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
        std::array<char, SingleTextRoom> room;
        return read([&](eTavecDBCall::RowTexts row) {
            const std::string_view texts[] = {
                row[0], row[1],
                row[2], row[3],
                row[4], row[5],
                row[6], remainingPoints(singleOf(row[4]), singleOf(row[5]), singleOf(row[6]), room),
                row[7]};
            rows(texts);
        });
    });
}

void fillPointsList(ListFrame& frame) {
    fillPointsList(frame, [](const eTavecDBCall::RowSink& row) { return newFacade()->ShowJF1Rows(row); });
}

} // namespace tavik::ui::members

#include "ui/ReportList.h"

#include "ui/Texts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace tavik::ui {

namespace {

// A stored row begins with its length (4 bytes) and its tick (1 byte).
constexpr std::size_t HeaderBytes = 5;

std::uint32_t lengthOf(const char* row) {
    std::uint32_t length;
    std::memcpy(&length, row, sizeof length);
    return length;
}

QString textOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Paints a cell exactly as the style does, laying its text out once. Qt 6.4's
// common style (which Fusion uses for cells) lays a cell's text out five
// times as it paints it: three times to place the cell's parts, once to see
// whether the text must be elided, once to draw it; shaping the text each
// time is most of the cost of showing a list. A plain cell -- text on one
// line that fits, no check box or icon, not the focus cell -- is painted here
// in two steps: the style paints the cell without its text (its background
// and selection), then the text is laid out once and drawn where the style
// draws it, in its pen. Any other cell, or any style but Fusion itself, is
// painted by the style as it stands.
//
// The texts laid out are kept for the next paints (a bounded number, the
// last ones painted): a list refreshed shows the rows it showed before
// (a list in the order records were made starts with the same rows), and
// scrolled back, the rows it showed; shaping a text is half the cost of its
// cell.
class CellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        if (!isPlain(cell, style)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The text where the style puts it: in the cell less the focus frame's
        // margin, one line wide, aligned in the cell's height.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
        const LaidOut& text = laidOut(cell, textRect.width());
        if (!text.fits && !cell.text.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Of a plain cell without its text the style paints only the
        // background: the selection's, or the cell's own brush. A cell with
        // neither (most of a list) shows the view's base beneath, and asking
        // the style to paint it would only lay its parts out (a third of the
        // cost of a cell).
        if ((cell.state & QStyle::State_Selected) || cell.backgroundBrush.style() != Qt::NoBrush) {
            QStyleOptionViewItem bare = cell;
            bare.text.clear();
            bare.features &= ~QStyleOptionViewItem::HasDisplay;
            style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
        }
        if (cell.text.isEmpty())
            return;
        QPalette::ColorGroup group =
            cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QRect layoutRect =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, text.size, textRect);
        painter->save();
        painter->setClipRect(cell.rect);
        painter->setPen(cell.palette.color(
            group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        text.layout->draw(painter, QPointF(textRect.x(), layoutRect.top()));
        painter->restore();
    }

private:
    // A cell's text laid out on one line of a width, its glyphs kept (the
    // drawing would shape it again without them).
    struct LaidOut {
        std::unique_ptr<QTextLayout> layout;
        QSize size;
        // One line, no wider than the width.
        bool fits = false;
    };
    struct LayoutKey {
        QString text;
        QFont font;
        int width;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction;
        bool operator==(const LayoutKey&) const = default;
    };
    struct LayoutKeyHash {
        std::size_t operator()(const LayoutKey& key) const {
            return qHashMulti(0, key.text, key.width, key.alignment.toInt(), key.direction);
        }
    };
    // The most texts kept: the cells of a few screens of a wide list.
    static constexpr std::size_t KeptLayouts = 2048;

    const LaidOut& laidOut(const QStyleOptionViewItem& cell, int width) const {
        LayoutKey key{cell.text, cell.font, width,
                      QStyle::visualAlignment(cell.direction, cell.displayAlignment), cell.direction};
        if (const auto kept = laidOut_.find(key); kept != laidOut_.end())
            return kept->second;
        if (laidOut_.size() >= KeptLayouts)
            laidOut_.clear();
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(key.direction);
        textOption.setAlignment(key.alignment);
        LaidOut text{std::make_unique<QTextLayout>(key.text, key.font), {}, false};
        text.layout->setTextOption(textOption);
        text.layout->setCacheEnabled(true);
        text.layout->beginLayout();
        QTextLine line = text.layout->createLine();
        text.fits = line.isValid();
        if (text.fits) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
            text.fits = line.naturalTextWidth() <= width && !text.layout->createLine().isValid();
        }
        text.layout->endLayout();
        text.size = text.layout->boundingRect().size().toSize();
        return laidOut_.emplace(std::move(key), std::move(text)).first->second;
    }

    mutable std::unordered_map<LayoutKey, LaidOut, LayoutKeyHash> laidOut_;

    // A cell the two steps paint as the style would.
    static bool isPlain(const QStyleOptionViewItem& cell, const QStyle* style) {
        constexpr auto Parts = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                               QStyleOptionViewItem::WrapText;
        return !(cell.features & Parts) && !(cell.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
               cell.showDecorationSelected && cell.decorationPosition == QStyleOptionViewItem::Left &&
               std::strcmp(style->metaObject()->className(), "QFusionStyle") == 0;
    }
};

// A scroll bar that paints the picture it painted last while it would paint
// the same again. Qt repaints both scroll bars of a list at every layout of
// its rows, when it needs both: QAbstractScrollArea raises the horizontal,
// then the vertical bar's container, and a raise that changes the stacking
// repaints the widget raised, so each layout leaves the other bar beneath
// and raises it again. A list refilled lays its rows out, and a tall bar is
// costly to paint: Fusion fills its groove with a gradient and edges it with
// lines the height of the bar, and the raster engine hands each fill that
// tall to its thread pool in pieces and waits (1.6 ms a refill on the
// benchmarks' machine, more than the list's own cells). The picture is kept
// in the process's pixmap cache under all that Fusion paints it from (its
// size, range, position, steps, state and palette), so a list
// refilled with as many rows, or a window opened again, shows its bars
// without painting them. While the mouse is over the bar or a button is
// held, the bar shows which part is under the mouse or pressed, which its
// style option does not carry: then it is painted as Qt paints it. So is a
// bar of any style but Fusion itself (a style sheet's or a proxy's may draw
// from more than the option says), and a transient one, which fades.
class KeptScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override {
        QStyleOptionSlider bar;
        initStyleOption(&bar);
        bar.subControls = QStyle::SC_All;
        if (underMouse() || QApplication::mouseButtons() != Qt::NoButton ||
            std::strcmp(style()->metaObject()->className(), "QFusionStyle") != 0 ||
            style()->styleHint(QStyle::SH_ScrollBar_Transient, &bar, this)) {
            QScrollBar::paintEvent(event);
            return;
        }
        const qreal ratio = devicePixelRatio();
        const QString key = pictureKey(bar, ratio);
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap(bar.rect.size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter, this);
            painter.end();
            QPixmapCache::insert(key, picture);
            // A bar keeps one picture of its own in the cache: scrolled, each
            // position would add another and crowd out what the style keeps
            // there. The last stays when the bar goes, for the next window.
            if (kept_ != key)
                QPixmapCache::remove(kept_);
            kept_ = key;
        }
        QPainter(this).drawPixmap(0, 0, picture);
    }

private:
    // The key of the picture this bar last put in the cache.
    QString kept_;

    static QString pictureKey(const QStyleOptionSlider& bar, qreal ratio) {
        return QString::asprintf(
            "tavik-scrollbar %dx%d@%g %x %d %llx %d %d %d %d %d %d %d %d %d", bar.rect.width(),
            bar.rect.height(), ratio, static_cast<unsigned>(bar.state), static_cast<int>(bar.direction),
            static_cast<unsigned long long>(bar.palette.cacheKey()),
            static_cast<int>(bar.palette.currentColorGroup()), static_cast<int>(bar.orientation), bar.minimum,
            bar.maximum, bar.sliderPosition, bar.sliderValue, bar.pageStep, bar.singleStep,
            bar.upsideDown ? 1 : 0);
    }
};

} // namespace

ReportListModel::StoredRow ReportListModel::store(RowKey key, std::span<const std::string_view> texts,
                                                  bool checked) {
    // Written straight into the blocks: measured first, then copied once.
    const std::size_t keyLength = key.head.size() + key.tail.size();
    std::size_t size = HeaderBytes + counted::bytes(keyLength);
    for (const auto& text : texts)
        size += counted::bytes(text);
    auto* row = static_cast<char*>(rowBytes_.take(size, 1));
    const auto length = static_cast<std::uint32_t>(size);
    std::memcpy(row, &length, sizeof length);
    row[4] = checked ? 1 : 0;
    char* at = counted::putLength(row + HeaderBytes, keyLength);
    for (const std::string_view part : {key.head, key.tail})
        if (!part.empty()) {
            std::memcpy(at, part.data(), part.size());
            at += part.size();
        }
    for (const auto& text : texts)
        at = counted::put(at, text);
    return row;
}

ReportListModel::StoredRow ReportListModel::store(const ListRow& row) {
    const QByteArray key = row.key.toUtf8();
    std::vector<QByteArray> utf8;
    utf8.reserve(static_cast<std::size_t>(row.texts.size()));
    std::vector<std::string_view> texts;
    texts.reserve(static_cast<std::size_t>(row.texts.size()));
    for (const QString& text : row.texts) {
        utf8.push_back(text.toUtf8());
        texts.emplace_back(utf8.back().constData(), static_cast<std::size_t>(utf8.back().size()));
    }
    return store({{}, std::string_view(key.constData(), static_cast<std::size_t>(key.size()))}, texts,
                 row.checked);
}

std::string_view ReportListModel::field(int row, int field) const {
    const char* stored = rows_[static_cast<std::size_t>(row)];
    const char* end = stored + lengthOf(stored);
    const char* at = stored + HeaderBytes;
    for (int i = 0; at < end; ++i) {
        const std::string_view text = counted::next(at);
        if (i == field)
            return text;
    }
    return {};
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::CheckStateRole && checkable_ && index.column() == 0)
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    return text(index.row(), index.column());
}

QString ReportListModel::key(int row) const {
    return textOf(field(row, 0));
}

std::string_view ReportListModel::utf8(int row, int column) const {
    return column < 0 ? std::string_view() : field(row, column + 1);
}

QString ReportListModel::text(int row, int column) const {
    return column < 0 ? QString() : textOf(field(row, column + 1));
}

ListRow ReportListModel::row(int r) const {
    ListRow row{key(r), {}, isChecked(r)};
    const char* stored = rows_[static_cast<std::size_t>(r)];
    const char* end = stored + lengthOf(stored);
    const char* at = stored + HeaderBytes;
    counted::next(at); // the key
    while (at < end)
        row.texts << textOf(counted::next(at));
    return row;
}

bool ReportListModel::isChecked(int row) const {
    return checkable_ && row >= 0 && row < count() && rows_[static_cast<std::size_t>(row)][4] != 0;
}

int ReportListModel::find(const QString& key) const {
    const QByteArray utf8 = key.toUtf8();
    const std::string_view wanted(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (int i = 0; i < count(); ++i)
        if (field(i, 0) == wanted)
            return i;
    return -1;
}

QModelIndex ReportListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= count() || column < 0 || column >= headers_.size())
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const {
    // As QAbstractTableModel's flags, for an index of this model only.
    if (!index.isValid() || index.model() != this || index.row() >= count() ||
        index.column() >= headers_.size())
        return {};
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (checkable_ && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !checkable_ || !index.isValid() || index.column() != 0)
        return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void ReportListModel::setCheckable(bool on) {
    beginResetModel();
    checkable_ = on;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i][4] = 0;
    endResetModel();
}

void ReportListModel::setChecked(int row, bool on) {
    if (!checkable_ || row < 0 || row >= rowCount())
        return;
    char& tick = rows_[static_cast<std::size_t>(row)][4];
    if ((tick != 0) == on)
        return;
    tick = on ? 1 : 0;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    if (onTick)
        onTick();
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size())
        return headers_[section];
    return {};
}

void ReportListModel::setHeaders(const QStringList& headers) {
    beginResetModel();
    headers_ = headers;
    endResetModel();
}

void ReportListModel::beginFill() {
    beginResetModel();
    rows_.clear();
    rowBytes_.reset();
    filling_ = true;
}

void ReportListModel::append(const ListRow& row) {
    rows_.push_back(store(row));
}

void ReportListModel::append(std::string_view key, std::span<const std::string_view> texts) {
    rows_.push_back(store({{}, key}, texts, false));
}

void ReportListModel::appendRecord(std::string_view id, std::span<const std::string_view> texts) {
    rows_.push_back(store({RecordKeyHead, id}, texts, false));
}

void ReportListModel::endFill(int sortColumn) {
    if (sortColumn >= 0)
        sortRows(sortColumn);
    rowBytes_.releaseUnused();
    rows_.releaseUnused();
    filling_ = false;
    endResetModel();
}

void ReportListModel::appendOne(const ListRow& row, int sortColumn) {
    if (filling_) {
        append(row);
        return;
    }
    insert(sortColumn >= 0 ? sortedPlace(row.texts, sortColumn) : count(), row);
}

void ReportListModel::replace(int row, const QStringList& texts) {
    if (row < 0 || row >= count())
        return;
    rows_[static_cast<std::size_t>(row)] = store({key(row), texts, isChecked(row)});
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void ReportListModel::insert(int at, const ListRow& row) {
    at = std::clamp(at, 0, count());
    beginInsertRows({}, at, at);
    rows_.insert(static_cast<std::size_t>(at), store(row));
    endInsertRows();
}

void ReportListModel::remove(int row) {
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(static_cast<std::size_t>(row));
    endRemoveRows();
}

void ReportListModel::resort(int column) {
    beginResetModel();
    sortRows(column);
    endResetModel();
}

int ReportListModel::sortedPlace(const QStringList& texts, int column) const {
    const QString wanted = column < texts.size() ? texts[column] : QString();
    int low = 0, high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (QString::compare(text(middle, column), wanted, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void ReportListModel::sortRows(int column) {
    // Each row's text in that column is read once, not at every comparison.
    std::vector<std::pair<QString, std::size_t>> order;
    order.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        order.emplace_back(text(static_cast<int>(i), column), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    std::vector<StoredRow> sorted;
    sorted.reserve(rows_.size());
    for (const auto& entry : order)
        sorted.push_back(rows_[entry.second]);
    rows_.assign(std::move(sorted));
}

void ReportListModel::RowIndex::push_back(StoredRow row) {
    if (moved_)
        list_.push_back(row);
    else
        filled_.push_back(row);
}

void ReportListModel::RowIndex::insert(std::size_t at, StoredRow row) {
    move();
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(at), row);
}

void ReportListModel::RowIndex::erase(std::size_t at) {
    move();
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(at));
}

void ReportListModel::RowIndex::assign(std::vector<StoredRow> rows) {
    filled_.clear();
    list_ = std::move(rows);
    moved_ = true;
}

void ReportListModel::RowIndex::clear() {
    filled_.reset();
    list_ = {};
    moved_ = false;
}

void ReportListModel::RowIndex::move() {
    if (moved_)
        return;
    list_.reserve(filled_.size());
    for (std::size_t i = 0; i < filled_.size(); ++i)
        list_.push_back(filled_[i]);
    filled_.clear();
    moved_ = true;
}

QList<ListColumn> columnsOf(const QStringList& titles) {
    QList<ListColumn> columns;
    for (const QString& title : titles)
        columns.push_back({title});
    return columns;
}

ReportList::ReportList(QWidget* parent, const QString& objectName) : QTreeView(parent) {
    setObjectName(objectName);
    setModel(&model_);
    setItemDelegate(new CellPainter(this));
    setVerticalScrollBar(new KeptScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new KeptScrollBar(Qt::Horizontal, this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (sortOnClick_)
            sortBy(section);
    });
}

void ReportList::setColumns(const QList<ListColumn>& columns) {
    QStringList titles;
    designWidths_.clear();
    for (const auto& c : columns) {
        titles << c.title;
        designWidths_ << pixels(c.widthTwips);
    }
    model_.setHeaders(titles);
    fitColumns();
}

void ReportList::fitColumns() {
    // Sizing reads a bounded sample of the rows (widthSample), so it stays
    // cheap on a list of a million rows.
    const std::vector<int> sample = widthSample();
    for (int i = 0; i < designWidths_.size(); ++i)
        setColumnWidth(i,
                       std::max({designWidths_[i], contentWidth(i, sample), header()->sectionSizeHint(i)}));
}

std::vector<int> ReportList::widthSample() const {
    const int rows = count();
    std::vector<int> sample;
    if (rows <= WidthSampleRows) {
        sample.resize(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            sample[static_cast<std::size_t>(i)] = i;
        return sample;
    }
    // The rows a person sees first, then as many spread evenly over the rest.
    const int first = WidthSampleRows / 2, spread = WidthSampleRows - first;
    sample.reserve(WidthSampleRows);
    for (int i = 0; i < first; ++i)
        sample.push_back(i);
    const std::int64_t rest = rows - first;
    for (int i = 0; i < spread; ++i)
        sample.push_back(first + static_cast<int>(rest * i / spread));
    return sample;
}

int ReportList::neededWidth(int column) const {
    return std::max(contentWidth(column, widthSample()), header()->sectionSizeHint(column));
}

int ReportList::contentWidth(int column, const std::vector<int>& sample) const {
    if (sample.empty() || column < 0 || column >= model_.columnCount())
        return 0;
    // Each sampled text is weighed by the advances of its characters (read
    // from the UTF-8, each character's advance asked of the font once); the
    // widest few are then measured as the view draws them, margins and
    // check box included.
    const QFontMetrics metrics(font());
    std::array<int, 128> ascii;
    ascii.fill(-1);
    std::unordered_map<char32_t, int> others;
    auto advance = [&](char32_t c) {
        if (c < 128) {
            int& known = ascii[c];
            if (known < 0)
                known = metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
            return known;
        }
        auto [at, added] = others.try_emplace(c, 0);
        if (added) {
            const char32_t one[] = {c};
            at->second = metrics.horizontalAdvance(QString::fromUcs4(one, 1));
        }
        return at->second;
    };
    constexpr std::size_t Measured = 3;
    std::array<std::pair<int, int>, Measured> widest{}; // (weight, row), heaviest first
    std::size_t kept = 0;
    for (const int row : sample) {
        const std::string_view text = model_.utf8(row, column);
        int weight = 0;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            char32_t c;
            std::size_t length;
            if (lead < 0x80) {
                c = lead, length = 1;
            } else if (lead >= 0xf0) {
                c = lead & 0x07u, length = 4;
            } else if (lead >= 0xe0) {
                c = lead & 0x0fu, length = 3;
            } else {
                c = lead & 0x1fu, length = 2;
            }
            for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
            i += length;
            weight += advance(c);
        }
        if (kept < Measured || weight > widest[kept - 1].first) {
            std::size_t at = kept < Measured ? kept++ : Measured - 1;
            while (at > 0 && widest[at - 1].first < weight) {
                widest[at] = widest[at - 1];
                --at;
            }
            widest[at] = {weight, row};
        }
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        const QModelIndex index = model_.index(widest[i].second, column);
        width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return width;
}

QSize ReportList::sizeHint() const {
    // The columns as designed, with their titles whole: never the texts the
    // rows hold, so a window keeps its size however its list fills.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < designWidths_.size(); ++i)
        width += std::max(designWidths_[i], header()->sectionSizeHint(i));
    return {width, QTreeView::sizeHint().height()};
}

std::vector<int> ReportList::checkedRows() const {
    std::vector<int> ticked;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            ticked.push_back(i);
    return ticked;
}

std::optional<std::int64_t> ReportList::selectedId() const {
    return idAt(selectedRow());
}

std::optional<std::int64_t> ReportList::idAt(int r) const {
    return r < 0 || r >= count() ? std::nullopt : idOf(key(r));
}

void ReportList::sortBy(int column) {
    if (column < 0)
        return;
    const QString key = selectedKey();
    const int selected = selectedRow();
    sortColumn_ = column;
    model_.resort(column);
    if (selected < 0)
        return;
    selectRow(find(key));
}

void ReportList::beginFill() {
    model_.beginFill();
}

void ReportList::addRow(const QString& key, const QStringList& texts) {
    model_.appendOne({key, texts}, sortColumn_);
}

void ReportList::addRow(std::string_view key, std::span<const std::string_view> texts) {
    if (model_.isFilling())
        model_.append(key, texts);
    else
        addRow(textOf(key), [&] {
            QStringList list;
            for (const auto& text : texts)
                list << textOf(text);
            return list;
        }());
}

void ReportList::addRecordRow(std::string_view id, std::initializer_list<std::string_view> texts) {
    addRecordRow(id, std::span<const std::string_view>(texts.begin(), texts.size()));
}

void ReportList::addRecordRow(std::string_view id, std::span<const std::string_view> texts) {
    if (model_.isFilling()) {
        model_.appendRecord(id, texts);
        return;
    }
    std::string key(ReportListModel::RecordKeyHead);
    key.append(id);
    addRow(key, texts);
}

void ReportList::putRow(const QString& key, const QStringList& texts, int place) {
    int at = find(key);
    if (at >= 0) {
        model_.replace(at, texts);
    } else {
        at = sortColumn_ >= 0 ? model_.sortedPlace(texts, sortColumn_) : std::clamp(place, 0, count());
        model_.insert(at, {key, texts});
    }
    selectRow(at);
}

void ReportList::removeRow(const QString& key) {
    model_.remove(find(key));
}

std::vector<ListRow> ReportList::rows() const {
    std::vector<ListRow> rows;
    rows.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        rows.push_back(row(i));
    return rows;
}

void ReportList::endFill() {
    model_.endFill(sortColumn_);
    fitColumns();
    if (count() > 0)
        selectRow(0);
}

void ReportList::setRows(std::vector<ListRow> rows) {
    model_.beginFill();
    for (const auto& r : rows)
        model_.append(r);
    endFill();
}

void ReportList::abandonFill() {
    if (!model_.isFilling())
        return;
    model_.endFill(-1);
    clearRows();
}

void ReportList::clearRows() {
    model_.beginFill();
    model_.endFill(-1);
}

int ReportList::selectedRow() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

QString ReportList::selectedKey() const {
    const int r = selectedRow();
    return r < 0 ? QString() : key(r);
}

void ReportList::selectRow(int r) {
    if (r < 0 || r >= count())
        return;
    const QModelIndex index = model_.index(r, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid())
        selectRow(hit.row());
    if (selectedRow() >= 0 && doubleClick_)
        doubleClick_();
    event->accept();
}

ReportList* makeList(QWidget* parent, const QString& objectName, const QStringList& titles) {
    auto* list = new ReportList(parent, objectName);
    list->setColumns(columnsOf(titles));
    return list;
}

} // namespace tavik::ui

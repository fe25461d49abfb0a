// The About box: the product, its edition and how to reach its maker, with
// the maker's web site a link that opens in the browser.

#include "admin/AdminWindows.h"

#include "main/Registry.h"
#include "ui/Controls.h"
#include "ui/Settings.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {

// Point sizes of the web link at rest and under the pointer. The constructor measures the link's
// minimum size with HoverPoints, so it has to stay the larger of the two for the reserved room to
// suffice.
constexpr int RestPoints = 12;
constexpr int HoverPoints = 16;

// The tall picture down the left side: a dumbbell over the product's name.
QPixmap aboutPicture() {
    const int width = 110, height = 280;
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(18, 56, 112));
    sky.setColorAt(1, QColor(86, 166, 218));
    // A new QPixmap starts with undefined pixels, so the gradient has to cover the whole rectangle
    // before anything is drawn on it.
    painter.fillRect(pixmap.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    // With a height of 280 this is 72.8: the bar runs from 68.8 to 76.8 and the plates from 50.8
    // to 94.8, both centred on the same line.
    const qreal middle = height * 0.26;
    painter.drawRoundedRect(QRectF(24, middle - 4, width - 48, 8), 3, 3);
    // The plates start at x = 16 and x = 80 and are 14 wide, which leaves 16 pixels free on either
    // side. The bar spans 24 to 86 and so reaches 6 pixels into both.
    for (const qreal x : {16.0, width - 30.0})
        painter.drawRoundedRect(QRectF(x, middle - 22, 14, 44), 4, 4);
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Moves the origin to (55, 190.4) and turns the axes, so the name reads from bottom to top.
    // The text rectangle is centred on the new origin; its length of 168 covers 106.4 to 274.4 of
    // the picture's height.
    painter.translate(width / 2.0, height * 0.68);
    painter.rotate(-90);
    painter.drawText(QRectF(-height * 0.3, -20, height * 0.6, 40), Qt::AlignCenter,
                     QStringLiteral("Corvane"));
    return pixmap;
}

QLabel* label(QWidget* owner, const char* name, const QString& text) {
    auto* shown = new QLabel(text, owner);
    shown->setObjectName(QString::fromLatin1(name));
    return shown;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : Dialog(parent, QStringLiteral("关于")) {
    setObjectName(QStringLiteral("frmAbout"));
    // Read once and kept, so the address shown in the link, the room measured for it and the
    // address opened on a click are the same text.
    web_ = readSetting(AboutSection, MakerWebKey, DefaultMakerWeb);

    auto* layout = new QHBoxLayout(this);
    auto* picture = label(this, "Picture1", {});
    picture->setPixmap(aboutPicture());
    layout->addWidget(picture, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    auto* title = label(this, "Label1", QStringLiteral("Corvane"));
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    text->addWidget(title);
    text->addWidget(label(this, "Label2", QStringLiteral("V2010-网络版")));

    auto* details = new QGridLayout;
    details->addWidget(label(this, "Label11", QStringLiteral("服务电话")), 0, 0);
    details->addWidget(label(this, "Label10", readSetting(AboutSection, MakerPhoneKey, DefaultMakerPhone)), 0,
                       1);
    details->addWidget(label(this, "Label7", QStringLiteral("地址")), 1, 0);
    details->addWidget(label(this, "Label6", readSetting(AboutSection, MakerAddressKey, DefaultMakerAddress)),
                       1, 1);
    details->addWidget(label(this, "Label5", QStringLiteral("网址")), 2, 0);
    link_ = label(this, "Label4", web_);
    // Room for the larger hover look, so the window does not jump under the pointer.
    QFont large = link_->font();
    large.setPointSize(HoverPoints);
    link_->setMinimumSize(QFontMetrics(large).size(Qt::TextSingleLine, web_));
    // Without tracking, Qt sends a label move events only while a button is held, and eventFilter
    // would miss the pointer merely passing over.
    link_->setMouseTracking(true);
    link_->installEventFilter(this);
    details->addWidget(link_, 2, 1);
    details->setColumnStretch(1, 1);
    text->addLayout(details);
    text->addWidget(label(this, "Label3", readSetting(AboutSection, MakerSupportKey, DefaultMakerSupport)));
    text->addStretch();

    auto* ok = makeButton(this, QStringLiteral("Command1"), QStringLiteral("确定"), [this] { leave(); });
    makeDefault(ok);
    text->addWidget(ok, 0, Qt::AlignRight);
    layout->addLayout(text, 1);

    // The window needs tracking of its own as well: mouseMoveEvent puts the link back at rest from
    // moves with no button held.
    setMouseTracking(true);
    setLinkLook(false);
}

// Changes size and colour on copies of the link's present font and palette, so the other
// attributes stay. The cursor is set on the label itself and shows only over it, which is why the
// rest state leaves it alone.
void AboutBox::setLinkLook(bool hovered) {
    QFont font = link_->font();
    font.setPointSize(hovered ? HoverPoints : RestPoints);
    link_->setFont(font);
    QPalette palette = link_->palette();
    palette.setColor(QPalette::WindowText, hovered ? QColor(Qt::blue) : QColor(Qt::black));
    link_->setPalette(palette);
    if (hovered)
        link_->setCursor(Qt::UpArrowCursor);
}

// Watches the link without consuming anything: the event goes on to the base class, whose answer
// decides whether the label still receives it.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == link_) {
        if (event->type() == QEvent::MouseMove)
            setLinkLook(true);
        // Acts on the release, as a button does. Qt delivers the release to the widget that was
        // pressed even when the pointer has left it, so the position test below lets the user drag
        // off the link to cancel.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* click = static_cast<QMouseEvent*>(event);
            // Only a web address is opened: the setting is text, and another
            // scheme (a file, a program) is no web site.
            const QUrl site = QUrl::fromUserInput(web_);
            // A bare host name gets the http scheme from fromUserInput, so a setting without a
            // scheme still passes. QUrl keeps schemes in lower case, which makes the exact
            // comparison enough.
            if (click->button() == Qt::LeftButton && link_->rect().contains(click->position().toPoint()) &&
                (site.scheme() == QLatin1String("http") || site.scheme() == QLatin1String("https")))
                QDesktopServices::openUrl(site);
        }
    }
    return Dialog::eventFilter(watched, event);
}

void AboutBox::mouseMoveEvent(QMouseEvent* event) {
    // Over a control (the picture, a label) the link keeps its look.
    if (!childAt(event->position().toPoint()))
        setLinkLook(false);
    Dialog::mouseMoveEvent(event);
}

namespace {
// The key is the same text as the object name set in the constructor; keep the two alike.
void registerAbout() {
    registerDialog<AboutBox>(QStringLiteral("frmAbout"));
}
} // namespace
TAVIK_REGISTER(registerAbout);

} // namespace tavik::ui

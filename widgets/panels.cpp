#include "panels.h"

#include "qtbehaviours.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QColor outline(0x3a, 0x3f, 0x44);
} // namespace

// ---------------------------------------------------------------- TBGRAPanel

TBGRAPanel::TBGRAPanel(QWidget *parent) : QFrame(parent) {}

void TBGRAPanel::setCaption(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    update();
}

void TBGRAPanel::setColor(const QColor &c)
{
    if (c == color_)
        return;
    color_ = c;
    update();
}

void TBGRAPanel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

namespace {
QFont captionFont(const QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}
} // namespace

QRect TBGRAPanel::captionRect() const
{
    if (caption_.isEmpty())
        return QRect();
    return QFontMetrics(captionFont(this)).boundingRect(rect().adjusted(8, 3, -8, 0), Qt::AlignLeft | Qt::AlignTop, caption_);
}

void TBGRAPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(outline.lighter(150), 1));
    p.setBrush(isEnabled() ? color_ : color_.darker(108));
    p.drawRoundedRect(r, 4, 4);
    if (!caption_.isEmpty()) {
        p.setFont(captionFont(this));
        p.setPen(isEnabled() ? outline : outline.lighter(190));
        p.drawText(captionRect(), Qt::AlignLeft | Qt::AlignTop, caption_);
    }
}

TBCPanel::TBCPanel(QWidget *parent) : TBGRAPanel(parent) { setColor(QColor(0x80, 0x84, 0x88)); }

// ---------------------------------------------------------------- TECComboBtn

TECComboBtn::TECComboBtn(QWidget *parent) : QComboBox(parent) { setMaxVisibleItems(3); }

void TECComboBtn::setItemIndex(int index) { qbox::setComboIndex(*this, index); }

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    new QVBoxLayout(this);
    connect(&group_, &QButtonGroup::idClicked, this, [this](int id) { apply(id); });
}

void TRadioGroup::setItems(const QStringList &items)
{
    for (QAbstractButton *b : group_.buttons()) {
        group_.removeButton(b);
        delete b;
    }
    index_ = -1;
    int id = 0;
    for (const QString &text : items) {
        auto *b = new QRadioButton(text, this);
        group_.addButton(b, id++);
        layout()->addWidget(b);
    }
}

void TRadioGroup::setItemIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    apply(index);
}

void TRadioGroup::apply(int index)
{
    if (index == index_)
        return;
    index_ = index;
    if (index < 0) {
        group_.setExclusive(false);
        for (QAbstractButton *b : group_.buttons())
            b->setChecked(false);
        group_.setExclusive(true);
    } else {
        group_.button(index)->setChecked(true);
    }
    Q_EMIT clicked();
}

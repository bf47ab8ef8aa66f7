#include "maintenance/SettingControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

void SettingControls::bind(QObject *context, std::vector<QLineEdit *> boxes)
{
    boxes_ = std::move(boxes);
    // Any change that is not the window's own counts as the user's: typing,
    // a paste, an undo, or a screen reader setting the text (which does not
    // count as an edit).
    for (QLineEdit *e : boxes_)
        QObject::connect(e, &QLineEdit::textChanged, context, [this] { known_ = true; });
}

void SettingControls::bind(QObject *context, QCheckBox *box)
{
    check_ = box;
    QObject::connect(box, &QCheckBox::stateChanged, context, [this] {
        if (check_->checkState() != Qt::PartiallyChecked)
            check_->setTristate(false);
        known_ = true;
    });
}

void SettingControls::set(const QStringList &texts)
{
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker own(boxes_[i]);
        boxes_[i]->setText(i < size_t(texts.size()) ? texts[qsizetype(i)] : QString());
    }
    known_ = true;
}

void SettingControls::fill(const QString &text)
{
    set(text);
    known_ = false;
}

void SettingControls::setTicked(bool ticked)
{
    if (check_) {
        const QSignalBlocker own(check_);
        check_->setTristate(false);
        check_->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    known_ = true;
}

void SettingControls::unread()
{
    for (QLineEdit *e : boxes_) {
        const QSignalBlocker own(e);
        e->clear();
    }
    if (check_) {
        const QSignalBlocker own(check_);
        check_->setTristate(true);
        check_->setCheckState(Qt::PartiallyChecked);
    }
    known_ = false;
}

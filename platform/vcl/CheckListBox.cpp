/*
 * Keeps a tick for each list line in checks_ and mirrors it in the check boxes of a QListWidget.
 * An operator's click arrives as itemChanged and goes through OperatorTicked, which updates
 * checks_, redraws and fires OnClickCheck. Changes made by the program raise checkQuiet_ first, so
 * the same signal is ignored.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/ControlWidget.h"

#include <QListWidget>

namespace {

// A depth and not a flag, because ItemsChanged holds it while ShowChecks takes it again.
struct QuietChecks {
    explicit QuietChecks(int& depth) : depth_(depth) { ++depth_; }
    ~QuietChecks() { --depth_; }
    int& depth_;
};

}  // namespace

TCheckListBox::TCheckListBox(TComponent* AOwner, TWinControl* AParent) : TListBox(AOwner, AParent)
{
    auto* list = static_cast<QListWidget*>(Widget());
    // The operator's click on a line's check box turns its tick over; the
    // program's own changes are shown quietly.
    QObject::connect(list, &QListWidget::itemChanged, [this, list](QListWidgetItem* item) {
        if (checkQuiet_ > 0)
            return;
        const int index = list->row(item);
        if (index < 0 || index >= static_cast<int>(checks_.size()))
            return;
        // itemChanged also reports changes other than ticks; only a box that differs from checks_
        // counts as a click.
        if ((item->checkState() == Qt::Checked) != checks_[static_cast<size_t>(index)])
            CallGuarded([&] { OperatorTicked(index); });
    });
}

bool TCheckListBox::Checked(int index) const
{
    return index >= 0 && index < static_cast<int>(checks_.size()) && checks_[static_cast<size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool on)
{
    if (index < 0 || index >= static_cast<int>(checks_.size()))
        return;
    checks_[static_cast<size_t>(index)] = on;
    ShowChecks();
}

void TCheckListBox::OperatorTicked(int index)
{
    if (index < 0 || index >= static_cast<int>(checks_.size()) || !Enabled())
        return;
    checks_[static_cast<size_t>(index)] = !checks_[static_cast<size_t>(index)];
    // Also puts the box in step with checks_ before the handler runs.
    ShowChecks();
    Fire(OnClickCheck, this);
}

void TCheckListBox::ItemsChanged()
{
    QuietChecks quiet(checkQuiet_);
    TListBox::ItemsChanged();
    // Must come before ShowChecks, which reads the new length; added places start unticked.
    checks_.resize(static_cast<size_t>(Count()), false);
    ShowChecks();
}

void TCheckListBox::ShowChecks()
{
    QuietChecks quiet(checkQuiet_);
    auto* list = static_cast<QListWidget*>(Widget());
    for (int i = 0; i < list->count() && i < static_cast<int>(checks_.size()); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checks_[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }
}

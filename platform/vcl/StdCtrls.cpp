/*
 * Ties the standard controls to Qt widgets. Each control keeps its own value, and its setters
 * store that value before or while pushing it to the widget. Operator input comes the other way,
 * as Qt signals that pass through CallGuarded into the control, which updates its value and fires
 * its events. Writing to a widget can itself raise such signals, so these writes are covered by a
 * QSignalBlocker or by the quiet_ counter that the signal handlers test. Constructors set the
 * parent last, once widget, signals and bounds are ready.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/ControlWidget.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

using LabelWidget = TControlWidget<QLabel>;

Qt::Alignment QtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignTop;
    case taCenter: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

}  // namespace

TLabel::TLabel(TComponent* AOwner, TWinControl* AParent) : TControl(AOwner, new LabelWidget())
{
    static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(alignment_));
    SetBounds(0, 0, 65, 17);
    if (AParent)
        SetParent(AParent);
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(alignment));
}

void TLabel::SetAutoSize(bool autoSize)
{
    // The widget's size is worked out again from Width and Height, so switching auto size off
    // takes back any growth.
    autoSize_ = autoSize;
    ApplyBounds();
}

void TLabel::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    static_cast<QLabel*>(Widget())->setWordWrap(wrap);
}

void TLabel::ApplyText()
{
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(Caption().str()));
    ApplyBounds();
}

void TLabel::ApplyBounds()
{
    int w = Width();
    int h = Height();
    // Auto size only grows the widget and does not store the result. With a width of 65, a text
    // that needs 90 gives a widget 90 wide while Width() still reads 65; a text that needs 40
    // leaves it at 65.
    if (autoSize_) {
        const QSize hint = Widget()->sizeHint();
        w = std::max(w, hint.width());
        h = std::max(h, hint.height());
    }
    Widget()->setGeometry(Left(), Top(), std::max(w, 0), std::max(h, 0));
}

// --- Buttons, edits, check boxes ------------------------------------------------------

namespace {

using ButtonWidget = TControlWidget<QPushButton>;
using EditWidget = TControlWidget<QLineEdit>;
using CheckBoxWidget = TControlWidget<QCheckBox>;
using RadioButtonWidget = TControlWidget<QRadioButton>;
using GroupBoxWidget = TControlWidget<QGroupBox>;
using ComboBoxWidget = TControlWidget<QComboBox>;
using ListBoxWidget = TControlWidget<QListWidget>;
using ScrollBarWidget = TControlWidget<QScrollBar>;

// Marks a stretch in which widget signals come from the program. It counts instead of setting a
// flag because the stretches nest: ItemsChanged raises the counter to 1, Show to 2, and when Show
// returns it is 1 again, still quiet.
struct Quiet {
    explicit Quiet(int& counter) : c(counter) { ++c; }
    ~Quiet() { --c; }
    int& c;
};

// The form that holds the control, nullptr when none.
TForm* ParentForm(TControl* control)
{
    for (TWinControl* p = control->Parent(); p; p = p->Parent())
        if (auto* form = dynamic_cast<TForm*>(p))
            return form;
    return nullptr;
}

}  // namespace

TButton::TButton(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new ButtonWidget())
{
    auto* button = static_cast<QPushButton*>(Widget());
    button->setAutoDefault(false);
    // Mouse and Space press the button.
    QObject::connect(button, &QPushButton::clicked, [this] { CallGuarded([this] { Click(); }); });
    SetBounds(0, 0, 75, 25);
    if (AParent)
        SetParent(AParent);
}

void TButton::Click()
{
    // The form's modal result is set before the inherited Click, so code run by that click finds
    // it in place and can still change it.
    if (modalResult_ != mrNone)
        if (TForm* form = ParentForm(this))
            form->SetModalResult(modalResult_);
    TWinControl::Click();
}

// Empty because Qt's clicked signal already leads to Click; acting here too would count one press
// twice.
void TButton::MouseClick(int, int) {}

void TButton::ApplyText() { static_cast<QPushButton*>(Widget())->setText(ToQString(Caption())); }

TEdit::TEdit(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new EditWidget())
{
    auto* edit = static_cast<QLineEdit*>(Widget());
    QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) {
        CallGuarded([&] { TextEdited(FromQString(text)); });
    });
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
    if (AParent)
        SetParent(AParent);
}

void TEdit::SetMaxLength(int length)
{
    // Zero or a negative length means no limit of the control's own; the widget then gets 32767,
    // Qt's default.
    maxLength_ = std::max(length, 0);
    static_cast<QLineEdit*>(Widget())->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TEdit::SetReadOnly(bool on)
{
    readOnly_ = on;
    static_cast<QLineEdit*>(Widget())->setReadOnly(on);
}

void TEdit::SetPasswordChar(char c)
{
    passwordChar_ = c;
    static_cast<QLineEdit*>(Widget())->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    static_cast<QLineEdit*>(Widget())->setFrame(style != bsNone);
}

void TEdit::KeyPress(char& Key)
{
    const char typed = Key;
    TWinControl::KeyPress(Key);
    // Key is 0 when the key was swallowed, and unchanged when Qt is to type it itself. Only a
    // replaced key, such as ',' turned into '.', is typed by the code below.
    if (Key == 0 || Key == typed)
        return;
    // The handler put another key in place of the typed one: the edit types
    // that one, and the typed key goes no further.
    auto* edit = static_cast<QLineEdit*>(Widget());
    if (!readOnly_ && Enabled()) {
        // With signals blocked, the change reaches TextEdited once, through the direct call below,
        // which passes on the text as the widget accepted it.
        const QSignalBlocker block(edit);
        if (Key == '\b')
            edit->backspace();
        else
            edit->insert(QString(QChar::fromLatin1(Key)));
        TextEdited(FromQString(edit->text()));
    }
    Key = 0;
}

void TEdit::TextEdited(const AnsiString& text)
{
    // While editing_ is set, ApplyText does not write the text back into the widget it came from;
    // doing so would throw the cursor to the end in the middle of typing.
    editing_ = true;
    SetText(text);
    editing_ = false;
}

void TEdit::ApplyText()
{
    if (!editing_) {
        auto* edit = static_cast<QLineEdit*>(Widget());
        const QSignalBlocker block(edit);
        edit->setText(ToQString(Text()));
    }
    // Fires for typed text and for text set by the program alike.
    Fire(OnChange, this);
}

TCheckBox::TCheckBox(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new CheckBoxWidget())
{
    // Mouse and Space toggle the box; the control's value decides what shows.
    QObject::connect(static_cast<QCheckBox*>(Widget()), &QCheckBox::clicked,
                     [this] { CallGuarded([this] { SetChecked(!checked_); }); });
    SetBounds(0, 0, 97, 17);
    if (AParent)
        SetParent(AParent);
}

void TCheckBox::SetChecked(bool checked)
{
    // The widget is set even when the value is unchanged, because Qt has already toggled the box
    // by the time clicked arrives. The new state is worked out from checked_, not from the widget.
    auto* box = static_cast<QCheckBox*>(Widget());
    {
        const QSignalBlocker block(box);
        box->setChecked(checked);
    }
    if (checked == checked_)
        return;
    checked_ = checked;
    // A change made by the program counts as a click too; setting the value it already has does
    // not.
    Click();
}

// The click reaches the control as Qt's click of the box.
void TCheckBox::MouseClick(int, int) {}

void TCheckBox::ApplyText() { static_cast<QCheckBox*>(Widget())->setText(ToQString(Caption())); }

TRadioButton::TRadioButton(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new RadioButtonWidget())
{
    auto* button = static_cast<QRadioButton*>(Widget());
    // Qt's own exclusion would switch off neighbouring widgets without their controls' checked_
    // following. SetChecked does the exclusion instead.
    button->setAutoExclusive(false);
    QObject::connect(button, &QRadioButton::clicked, [this] { CallGuarded([this] { SetChecked(true); }); });
    SetBounds(0, 0, 113, 17);
    if (AParent)
        SetParent(AParent);
}

void TRadioButton::Show(bool checked)
{
    auto* button = static_cast<QRadioButton*>(Widget());
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

void TRadioButton::SetChecked(bool checked)
{
    // Without auto-exclusion, clicking a checked button makes Qt uncheck it. Showing the value
    // first puts the mark back before the early return.
    Show(checked);
    if (checked == checked_)
        return;
    checked_ = checked;
    // A button being switched off stops here, with no Click and no further round through its
    // neighbours. If A is checked and B is clicked, B clears A and then B alone gets Click, when
    // just one of the two is checked.
    if (!checked)
        return;
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
                other->SetChecked(false);
    Click();
}

void TRadioButton::MouseClick(int, int) {}

void TRadioButton::ApplyText() { static_cast<QRadioButton*>(Widget())->setText(ToQString(Caption())); }

TGroupBox::TGroupBox(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new GroupBoxWidget())
{
    SetBounds(0, 0, 185, 105);
    if (AParent)
        SetParent(AParent);
}

void TGroupBox::ApplyText() { static_cast<QGroupBox*>(Widget())->setTitle(ToQString(Caption())); }

// --- Combo box -------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new ComboBoxWidget()), items_(std::make_unique<TControlStrings>())
{
    auto* combo = static_cast<QComboBox*>(Widget());
    combo->setEditable(true);
    // Qt would otherwise add a typed text to its own list on Enter, and the widget's rows would no
    // longer match items_.
    combo->setInsertPolicy(QComboBox::NoInsert);
    items_->OnChange = [this] { ItemsChanged(); };
    QObject::connect(combo, &QComboBox::activated, [this](int index) {
        if (quiet_ == 0)
            CallGuarded([&] { OperatorChose(index); });
    });
    // Qt sends this signal for texts set by code as well, so the counter is what tells the
    // operator's typing from the control's own writes.
    QObject::connect(combo, &QComboBox::editTextChanged, [this](const QString& text) {
        if (quiet_ == 0)
            CallGuarded([&] { OperatorTyped(FromQString(text)); });
    });
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    if (AParent)
        SetParent(AParent);
}

TComboBox::~TComboBox()
{
    BeginDestroy();
    // items_ is destroyed after this body has run; its callback holds this, so it is cut before
    // the control comes apart.
    items_->OnChange = nullptr;
}

TStrings* TComboBox::Items() const { return items_.get(); }

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    // Qt drops the line edit of a combo box that stops being editable and makes a new one when it
    // becomes editable again, so Show has to write the text and index back.
    Quiet quiet(quiet_);
    static_cast<QComboBox*>(Widget())->setEditable(style != csDropDownList);
    Show();
}

void TComboBox::SetItemIndex(int index)
{
    if (index < 0 || index >= items_->Count())
        index = -1;
    itemIndex_ = index;
    // Quiet keeps ApplyText from looking the index up by text. With the items "A" and "A", index 1
    // would otherwise turn into 0, the first match.
    Quiet quiet(quiet_);
    SetText(index >= 0 ? items_->Strings(index) : AnsiString());
    Show();
}

void TComboBox::ItemsChanged()
{
    // The index is kept by position, not by text. Of three items with index 2, removing one leaves
    // a count of 2 and the index becomes -1; an index of 1 stays and may now stand for another
    // item. The control's text is not touched.
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    Quiet quiet(quiet_);
    auto* combo = static_cast<QComboBox*>(Widget());
    combo->clear();
    for (int i = 0; i < items_->Count(); ++i)
        combo->addItem(ToQString(items_->Strings(i)));
    Show();
}

void TComboBox::Show()
{
    Quiet quiet(quiet_);
    auto* combo = static_cast<QComboBox*>(Widget());
    // The index goes first because Qt copies that item's text into the edit; the control's own
    // text, which may match no item, is then written over it.
    combo->setCurrentIndex(itemIndex_);
    if (combo->isEditable())
        combo->setEditText(ToQString(Text()));
}

void TComboBox::ApplyText()
{
    // A text of the program selects the item that reads so.
    if (quiet_ == 0) {
        itemIndex_ = items_->IndexOf(Text());
        Show();
    }
}

void TComboBox::OperatorChose(int index)
{
    if (index < 0 || index >= items_->Count())
        return;
    itemIndex_ = index;
    {
        // The block ends the quiet stretch before OnChange fires, so a text that a handler sets is
        // matched to an item as usual.
        Quiet quiet(quiet_);
        SetText(items_->Strings(index));
    }
    Show();
    Fire(OnChange, this);
}

void TComboBox::OperatorTyped(const AnsiString& text)
{
    {
        Quiet quiet(quiet_);
        SetText(text);
    }
    // A text that matches no item gives -1. Show is not called here, since it would rewrite the
    // edit under the operator's cursor.
    itemIndex_ = items_->IndexOf(text);
    Fire(OnChange, this);
}

// --- List box ---------------------------------------------------------------------------

TListBox::TListBox(TComponent* AOwner, TWinControl* AParent)
    : TWinControl(AOwner, new ListBoxWidget()), items_(std::make_unique<TControlStrings>())
{
    auto* list = static_cast<QListWidget*>(Widget());
    items_->OnChange = [this] { ItemsChanged(); };
    QObject::connect(list, &QListWidget::currentRowChanged, [this](int row) {
        if (quiet_ == 0)
            CallGuarded([&] { OperatorSelected(row); });
    });
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    if (AParent)
        SetParent(AParent);
}

TListBox::~TListBox()
{
    BeginDestroy();
    // Cut for the same reason as in the combo box: the strings outlive this body and their
    // callback holds this.
    items_->OnChange = nullptr;
}

TStrings* TListBox::Items() const { return items_.get(); }

void TListBox::SetItemIndex(int index)
{
    // An index outside the list, on an empty list any index, becomes -1, which shows no selection.
    itemIndex_ = index >= 0 && index < items_->Count() ? index : -1;
    Show();
}

void TListBox::SetMultiSelect(bool on)
{
    multiSelect_ = on;
    static_cast<QListWidget*>(Widget())->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                                             : QAbstractItemView::SingleSelection);
}

void TListBox::SetItemHeight(int height)
{
    // Heights are stored in the Qt items, so the rows are rebuilt to take the new one; less than 1
    // counts as 1.
    itemHeight_ = std::max(height, 1);
    ItemsChanged();
}

// The widget already shows the row, so it is just stored, with no call to Show.
void TListBox::OperatorSelected(int index) { itemIndex_ = index >= 0 && index < items_->Count() ? index : -1; }

void TListBox::ItemsChanged()
{
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    // Clearing and refilling moves Qt's current row. Without Quiet those moves would come in as
    // the operator's choice and overwrite itemIndex_ before Show can restore it.
    Quiet quiet(quiet_);
    auto* list = static_cast<QListWidget*>(Widget());
    list->clear();
    for (int i = 0; i < items_->Count(); ++i) {
        auto* item = new QListWidgetItem(ToQString(items_->Strings(i)), list);
        item->setSizeHint(QSize(0, itemHeight_));
    }
    Show();
}

void TListBox::Show()
{
    Quiet quiet(quiet_);
    auto* list = static_cast<QListWidget*>(Widget());
    list->setCurrentRow(itemIndex_);
    // Having no current row does not by itself guarantee that no row is selected, so the selection
    // is cleared as well.
    if (itemIndex_ < 0)
        list->clearSelection();
}

// --- Scroll bar -------------------------------------------------------------------------

namespace {

TScrollCode ScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    case QAbstractSlider::SliderMove: return scTrack;
    // Any other action counts as a plain move to a position.
    default: return scPosition;
    }
}

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, new ScrollBarWidget())
{
    auto* bar = static_cast<QScrollBar*>(Widget());
    bar->setOrientation(Qt::Horizontal);
    // Qt sends this signal once the slider position has moved but before the bar's value follows,
    // so sliderPosition() is where the action leads and the handlers can still change the outcome.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, [this, bar](int action) {
        if (quiet_ == 0 && action != QAbstractSlider::SliderNoAction)
            CallGuarded([&] { OperatorScrolled(ScrollCodeOf(action), bar->sliderPosition()); });
    });
    // Dragging sends scTrack for its moves; letting go adds a closing scPosition with the final
    // place.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [this, bar] {
        if (quiet_ == 0)
            CallGuarded([&] { OperatorScrolled(scPosition, bar->sliderPosition()); });
    });
    Show();
    SetBounds(0, 0, 121, 17);
    if (AParent)
        SetParent(AParent);
}

void TScrollBar::SetKind(TScrollBarKind kind)
{
    kind_ = kind;
    static_cast<QScrollBar*>(Widget())->setOrientation(kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
}

void TScrollBar::SetMin(int min)
{
    min_ = min;
    // Keeps min_ <= max_, which std::clamp in SetPosition requires. With a range of 0 to 100 and
    // position 20, a minimum of 150 pulls the maximum and the position to 150, and OnChange fires.
    max_ = std::max(max_, min_);
    SetPosition(position_);
    Show();
}

void TScrollBar::SetMax(int max)
{
    max_ = max;
    // The mirror of SetMin: a maximum below the minimum pulls the minimum down with it, and the
    // position follows.
    min_ = std::min(min_, max_);
    SetPosition(position_);
    Show();
}

void TScrollBar::SetPosition(int position)
{
    position = std::clamp(position, min_, max_);
    const bool changed = position != position_;
    // Stored and shown before OnChange, so a handler reads the new position. A handler that sets
    // the same position again fires nothing, which ends the round.
    position_ = position;
    Show();
    if (changed)
        Fire(OnChange, this);
}

void TScrollBar::OperatorScrolled(TScrollCode code, int position)
{
    int pos = std::clamp(position, min_, max_);
    // OnScroll comes before the position is stored. SetPosition then clamps what is in pos once
    // more, so in a range of 0 to 100 a value of 130 left there ends as 100, and OnChange follows
    // only if the position differs from the old one.
    Fire(OnScroll, this, code, pos);
    SetPosition(pos);
    // Qt moves the slider after the action; what the handlers left stands.
    auto* bar = static_cast<QScrollBar*>(Widget());
    Quiet quiet(quiet_);
    bar->setSliderPosition(position_);
}

void TScrollBar::Show()
{
    Quiet quiet(quiet_);
    auto* bar = static_cast<QScrollBar*>(Widget());
    const QSignalBlocker block(bar);
    // The range goes before the value because Qt clamps a value to the range in force: going from
    // 0..100 to 0..500, a position of 300 written first would end as 100.
    bar->setRange(min_, max_);
    bar->setValue(position_);
}

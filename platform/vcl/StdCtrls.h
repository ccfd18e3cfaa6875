// Standard controls: the label.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"

#include <vector>

// A caption on its parent; holds no focus.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner, TWinControl* AParent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // With AutoSize the label's widget takes the size its text needs on
    // screen; Width and Height keep the values set.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

protected:
    void ApplyText() override;
    void ApplyBounds() override;

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
};


// A string list that tells its control of every change (the Items of list
// controls).
class TControlStrings;

// A push button. A click sets the ModalResult of its form (when not
// mrNone) before OnClick; Enter clicks the form's Default button, Esc its
// Cancel button, when no control takes the key.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner, TWinControl* AParent = nullptr);

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool on) { default_ = on; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }

    void Click() override;
    // The click reaches the control as Qt's press of the button.
    void MouseClick(int X, int Y) override;

protected:
    void ApplyText() override;

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

// A one-line edit. OnChange fires on every change of Text, the program's
// too. OnKeyPress sees each typed character and may change it: a key set
// to 0 is taken (nothing is typed), another key is typed in its place.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner, TWinControl* AParent = nullptr);

    // The operator typed the key: OnKeyPress, then a changed key is typed
    // at the cursor as if the operator had typed it; Key is 0 afterwards
    // when the edit has taken care of the key.
    void KeyPress(char& Key) override;

    // The most characters the operator can type; 0 is no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    // Shown for every character when not 0.
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    // bsSingle (the start value) frames the edit; bsNone shows the text
    // without a frame, as a read-only value on its form.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    TNotifyEvent OnChange;

    // For the layer: the operator changed the text.
    void TextEdited(const AnsiString& text);

protected:
    void ApplyText() override;

private:
    int maxLength_ = 0;
    bool readOnly_ = false;
    char passwordChar_ = 0;
    TBorderStyle borderStyle_ = bsSingle;
    bool editing_ = false;
};

// A check box; OnClick fires on every change of Checked, the program's too.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner, TWinControl* AParent = nullptr);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void MouseClick(int X, int Y) override;

protected:
    void ApplyText() override;

private:
    bool checked_ = false;
};

// A radio button: checking one unchecks the radio buttons of the same
// parent. OnClick fires when it becomes checked.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner, TWinControl* AParent = nullptr);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void MouseClick(int X, int Y) override;

protected:
    void ApplyText() override;

private:
    void Show(bool checked);
    bool checked_ = false;
};

// A frame with a caption around other controls.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner, TWinControl* AParent = nullptr);

protected:
    void ApplyText() override;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A list to choose from, with an edit field unless the style is
// csDropDownList. OnChange fires when the operator chooses or types.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TComboBox() override;

    TStrings* Items() const;
    // -1 for none; an index outside the list selects none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);

    TNotifyEvent OnChange;

    // For the layer: the operator chose an item or typed a text.
    void OperatorChose(int index);
    void OperatorTyped(const AnsiString& text);

protected:
    void ApplyText() override;

private:
    void ItemsChanged();
    void Show();
    std::unique_ptr<TControlStrings> items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
    int quiet_ = 0;
};

// A list of lines; with MultiSelect several can be selected.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner, TWinControl* AParent = nullptr);
    ~TListBox() override;

    TStrings* Items() const;
    // -1 for none; setting an index outside the list selects none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

    // For the layer: the operator selected a line.
    void OperatorSelected(int index);

protected:
    // Shows the lines anew after every change of Items.
    virtual void ItemsChanged();

private:
    void Show();
    std::unique_ptr<TControlStrings> items_;
    int itemIndex_ = -1;
    bool multiSelect_ = false;
    int itemHeight_ = 13;
    int quiet_ = 0;
};

// A list box with a check box before every line. A tick belongs to the
// line at its place in the list; lines added start unticked.
class TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TComponent* AOwner, TWinControl* AParent = nullptr);

    int Count() const { return Items()->Count(); }
    // False outside the list.
    bool Checked(int index) const;
    // Ignored outside the list; fires no event.
    void SetChecked(int index, bool on);

    // After the operator ticked or unticked a line.
    TNotifyEvent OnClickCheck;

    // For the layer: the operator clicked the check box of the line, which
    // turns its tick over.
    void OperatorTicked(int index);

protected:
    void ItemsChanged() override;

private:
    void ShowChecks();
    std::vector<bool> checks_;
    int checkQuiet_ = 0;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
// The operator moves the scroll bar; the handler may change ScrollPos.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// A scroll bar. Position stays within Min .. Max; OnChange fires on every
// change of Position, OnScroll before a move by the operator.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* AOwner, TWinControl* AParent = nullptr);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind kind);
    int Min() const { return min_; }
    void SetMin(int min);
    int Max() const { return max_; }
    void SetMax(int max);
    int Position() const { return position_; }
    void SetPosition(int position);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

    // For the layer: the operator moved it (the code says how) to the position.
    void OperatorScrolled(TScrollCode code, int position);

private:
    void Show();
    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int quiet_ = 0;
};

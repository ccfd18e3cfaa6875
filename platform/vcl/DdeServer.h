// The DDE server of a program: conversations (topics) and their items, as
// components of a form.
//
// Linux has no DDE; the service is a local socket that only this user can
// reach, "<program name>.dde" in the user's runtime folder (the folder of
// the single-instance locks). A client's first line names the topic: the
// name of a conversation component of this process opens a conversation
// (OnOpen, the answer "1"), any other is answered "0" and closed. While it
// is open, "REQUEST <item name>" is answered with the text of that item of
// the conversation on one line; other lines are ignored. The client's
// disconnect closes it (OnClose), each conversation with its own open and
// close. Request lines are read at most 4096 bytes at a time: a longer one
// closes the connection, an open conversation with its OnClose. Only
// connections of this user are taken (another user's is closed at once),
// at most 16 open at a time: one more closes the oldest that holds no open
// conversation, or itself when every one holds one. When taking a
// connection fails, the service listens on its name again (UserSockets.h).
//
// The process serves the name while it has a conversation component; a
// name that a live server of another process answers on is left alone
// (this process then serves no DDE, and stderr says so), a stale socket is
// replaced.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"

#include <memory>

class TDdeServerConv : public TComponent {
public:
    explicit TDdeServerConv(TComponent* AOwner);
    ~TDdeServerConv() override;

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;

    // The conversations of this component now open.
    int OpenConversations() const { return open_; }

    // For the service: a client opened or closed a conversation.
    void ConversationOpened();
    void ConversationClosed();

private:
    int open_ = 0;
};

class TDdeServerItem : public TComponent {
public:
    explicit TDdeServerItem(TComponent* AOwner);
    ~TDdeServerItem() override;

    TDdeServerConv* ServerConv() const { return conv_; }
    void SetServerConv(TDdeServerConv* conv) { conv_ = conv; }
    AnsiString Text() const { return lines_.Text(); }
    void SetText(const AnsiString& text) { lines_.SetText(text); }
    TStrings* Lines() { return &lines_; }

private:
    TDdeServerConv* conv_ = nullptr;
    TStringList lines_;
};

// The socket the DDE service of this process listens on, empty while it
// serves none (no runtime folder, no conversation, or the name held by a
// live server of another process).
AnsiString DdeServiceSocket();
// The socket of a program's DDE service in the runtime folder; empty
// without one.
AnsiString DdeServiceSocketOf(const AnsiString& programName);

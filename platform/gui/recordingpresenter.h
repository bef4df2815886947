#pragma once
// A message presenter for tests: records every box (with the thread it was shown on and
// when) and answers from a script instead of waiting for a user. Installed for its
// lifetime; the previous presenter comes back when it is destroyed.
#include "platform/gui/messagedialog.h"

#include <QElapsedTimer>
#include <QMutex>
#include <deque>
#include <functional>

namespace gui {

class TRecordingPresenter final : public IMessagePresenter {
public:
    struct TEntry {
        TMessageBox Box;
        bool OnMainThread = false;
        qint64 AtMs = 0;  // since the presenter was installed
    };

    TRecordingPresenter();
    ~TRecordingPresenter() override;

    // The next boxes are answered with these modal results, in order; when the script has
    // run out, a box is answered by its focused button (mrCancel when it has none).
    void Answer(std::initializer_list<int> results);
    // Called (on the main thread) with each box before it is answered; may act on the
    // test's world (start a server, ...) or return a modal result other than -1 to answer.
    std::function<int(const TMessageBox&, int index)> OnPresent;

    int Present(const TMessageBox& box) override;

    std::vector<TEntry> Entries() const;
    int Count() const;
    QStringList Texts() const;
    void Clear();

private:
    mutable QMutex FLock;
    std::vector<TEntry> FEntries;
    std::deque<int> FScript;
    QElapsedTimer FClock;
    IMessagePresenter* FPrevious;
};

}  // namespace gui

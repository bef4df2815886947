#pragma once
// A message presenter for tests: records every box (with the thread it was shown on and
// when) and answers from a script instead of waiting for a user. Installed for its
// lifetime; the previous presenter comes back when it is destroyed.
#include "platform/gui/mainthread.h"
#include "platform/gui/messagedialog.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace gui {

class TRecordingPresenter final : public IMessagePresenter {
public:
    struct TEntry {
        TMessageBox Box;
        bool OnMainThread = false;
        qint64 AtMs = 0;  // since the presenter was installed
    };

    TRecordingPresenter()
    {
        FClock.start();
        FPrevious = SetMessagePresenter(this);
    }
    ~TRecordingPresenter() override { SetMessagePresenter(FPrevious); }

    // The next boxes are answered with these modal results, in order; when the script has
    // run out, a box is answered by its focused button (mrCancel when it has none).
    void Answer(std::initializer_list<int> results)
    {
        QMutexLocker l(&FLock);
        FScript.insert(FScript.end(), results.begin(), results.end());
    }
    // Called (on the main thread) with each box before it is answered; may act on the
    // test's world (start a server, ...) or return a modal result other than -1 to answer.
    std::function<int(const TMessageBox&, int index)> OnPresent;

    int Present(const TMessageBox& box) override
    {
        int index;
        {
            QMutexLocker l(&FLock);
            index = static_cast<int>(FEntries.size());
            FEntries.push_back({box, IsMainThread(), FClock.elapsed()});
        }
        if (OnPresent) {
            const int r = OnPresent(box, index);
            if (r != -1)
                return r;
        }
        QMutexLocker l(&FLock);
        if (!FScript.empty()) {
            const int r = FScript.front();
            FScript.pop_front();
            return r;
        }
        if (box.FocusIndex >= 0 && box.FocusIndex < static_cast<int>(box.Buttons.size()))
            return box.Buttons[static_cast<std::size_t>(box.FocusIndex)].ModalResult;
        return mrCancel;
    }

    std::vector<TEntry> Entries() const
    {
        QMutexLocker l(&FLock);
        return FEntries;
    }
    int Count() const
    {
        QMutexLocker l(&FLock);
        return static_cast<int>(FEntries.size());
    }
    QStringList Texts() const
    {
        QMutexLocker l(&FLock);
        QStringList out;
        for (const TEntry& e : FEntries)
            out << e.Box.Text;
        return out;
    }
    void Clear()
    {
        QMutexLocker l(&FLock);
        FEntries.clear();
        FScript.clear();
    }

private:
    mutable QMutex FLock;
    std::vector<TEntry> FEntries;
    std::deque<int> FScript;
    QElapsedTimer FClock;
    IMessagePresenter* FPrevious;
};

}  // namespace gui

/*
 * Stands in for the message presenter while it lives: the constructor installs the object and
 * keeps the previous presenter, and the destructor puts that one back, so nested instances must be
 * destroyed in reverse order of creation. Present logs each box under FLock, then answers from
 * OnPresent, the Answer script or the box itself, in that order; Entries, Count and Texts read the
 * log under the same lock.
 */
#include "platform/gui/recordingpresenter.h"

#include "platform/gui/mainthread.h"

#include <QStringList>

namespace gui {

TRecordingPresenter::TRecordingPresenter()
{
    FClock.start();
    FPrevious = SetMessagePresenter(this);
}

TRecordingPresenter::~TRecordingPresenter() { SetMessagePresenter(FPrevious); }

void TRecordingPresenter::Answer(std::initializer_list<int> results)
{
    QMutexLocker l(&FLock);
    FScript.insert(FScript.end(), results.begin(), results.end());
}

int TRecordingPresenter::Present(const TMessageBox& box)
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

std::vector<TRecordingPresenter::TEntry> TRecordingPresenter::Entries() const
{
    QMutexLocker l(&FLock);
    return FEntries;
}

int TRecordingPresenter::Count() const
{
    QMutexLocker l(&FLock);
    return static_cast<int>(FEntries.size());
}

QStringList TRecordingPresenter::Texts() const
{
    QMutexLocker l(&FLock);
    QStringList out;
    for (const TEntry& e : FEntries)
        out << e.Box.Text;
    return out;
}

void TRecordingPresenter::Clear()
{
    QMutexLocker l(&FLock);
    FEntries.clear();
    FScript.clear();
}

}  // namespace gui

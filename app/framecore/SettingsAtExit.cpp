/*
 * Reports settings files that could not be read at start and runs the final save.
 * BeginSettingsExit opens a batch so later writes wait. EndSettingsExit closes the batch; if that
 * write fails, it goes through each root, naming the problem through the message sink and offering
 * retries. Only a FileSettingsStore supplies problem texts; any other store yields none. Begin
 * must come before End.
 */
#include "app/framecore/SettingsAtExit.h"

#include "platform/messages/MessageSink.h"
#include "platform/settings/FileSettingsStore.h"

namespace {

using tvsettings::FileSettingsStore;
using tvsettings::Root;

// Both roots, user settings first, in the order messages appear.
constexpr Root kRoots[] = {Root::CurrentUser, Root::LocalMachine};

} // namespace

std::string UnreadableSettingsText(const tvsettings::SettingsStore& store)
{
    // Any other store type gives null here, and the text stays empty.
    const auto* files = dynamic_cast<const FileSettingsStore*>(&store);
    std::string text;
    for (Root root : kRoots)
        if (files && files->IsUnreadable(root))
            text += (text.empty() ? "" : "\n") + files->ProblemText(root);
    if (text.empty())
        return text;
    return text + "\nLes r\xE9glages qu'il contient ne sont pas repris, et ceux que vous modifierez ne pourront "
                  "pas y \xEAtre enregistr\xE9s.";
}

void BeginSettingsExit(tvsettings::SettingsStore& store)
{
    store.BeginBatch();
}

bool EndSettingsExit(tvsettings::SettingsStore& store, CMessageSink& sink)
{
    // When the batch is written, the user sees nothing.
    if (store.EndBatch())
        return true;
    const auto* files = dynamic_cast<const FileSettingsStore*>(&store);
    bool saved = true;
    for (Root root : kRoots) {
        // Repeats until the root is saved, the user declines, or there is no problem text to show.
        while (store.HasUnsavedChanges(root)) {
            const std::string problem = files ? files->ProblemText(root) : std::string();
            if (problem.empty())
                break; // nowhere to save: a store without files
            // A file unreadable since start is named once; no retry is offered.
            if (files->IsUnreadable(root)) {
                sink.ShowMessage("Les r\xE9glages modifi\xE9s pendant cette session n'ont pas \xE9t\xE9 "
                                 "enregistr\xE9s :\n" + problem);
                break;
            }
            if (!sink.AskYesNo("Les r\xE9glages modifi\xE9s pendant cette session n'ont pas pu \xEAtre "
                               "enregistr\xE9s :\n" + problem + "\n\nVoulez-vous r\xE9" "essayer ?"))
                break;
            store.SaveAgain(root);
        }
        // False if any root still holds changes.
        saved = saved && !store.HasUnsavedChanges(root);
    }
    return saved;
}

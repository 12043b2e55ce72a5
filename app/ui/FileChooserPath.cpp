/*
 * Keeps blanks that the GTK chooser trimmed from a typed name. The chooser's widget tree is
 * searched for its visible location field. When the typed name differs from its trimmed form, and
 * that trimmed form is the name the dialog returned, the path is rebuilt from the typed text. An
 * absolute typed path is used as it is; a relative one is joined to the chooser's current folder.
 */
#include "app/ui/FileChooserPath.h"

#include <cstring>

#include <gtk/gtk.h>
#include <wx/filedlg.h>

namespace {

// The chooser's location field (a private type of the toolkit, found by name).
GtkWidget* FindLocationEntry(GtkWidget* widget)
{
    if (GTK_IS_ENTRY(widget) && std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkFileChooserEntry") == 0)
        return gtk_widget_get_visible(widget) ? widget : nullptr;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    // Depth-first search that stops at the first match. The caller owns the list returned by
    // gtk_container_get_children, but not the widgets in it.
    for (GList* l = children; l && !found; l = l->next)
        found = FindLocationEntry(GTK_WIDGET(l->data));
    g_list_free(children);
    return found;
}

bool IsBlank(char c)
{
    // Only spaces and tabs count as blanks.
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& name)
{
    std::size_t start = 0, end = name.size();
    while (start < end && IsBlank(name[start]))
        ++start;
    while (end > start && IsBlank(name[end - 1]))
        --end;
    return name.substr(start, end - start);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // A trailing slash gives an empty name, which ChosenFilePath treats as no typed name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ChosenFilePath(wxFileDialog& dialog)
{
    const std::string path(dialog.GetPath().fn_str());
    GtkWidget* chooser = dialog.GetHandle();
    GtkWidget* entry = chooser ? FindLocationEntry(chooser) : nullptr;
    if (!entry)
        return path;
    const std::string typed = gtk_entry_get_text(GTK_ENTRY(entry));
    const std::string name = NameOf(typed);
    // Only the name the toolkit trimmed: anything else it read is its own.
    if (name.empty() || name == Trimmed(name) || Trimmed(name) != NameOf(path))
        return path;
    // Example: " a.txt" typed in folder /data, while the dialog returns /data/a.txt; the result is
    // "/data/ a.txt".
    if (typed[0] == '/')
        return typed;
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
    if (!folder)
        return path;
    std::string full = std::string(folder) + "/" + typed;
    g_free(folder);
    return full;
}

#pragma once
// Export of the map picture to a BMP or JPEG file, and the texts the view
// shows around printing, copying and exporting (Windows-1252).
#include "shell/viewcore/MapPicture.h"

#include <string>

class CMessageSink;

inline constexpr const char* kSmallMapPrintQuestion =
    "La fen\xEAtre carte contient peu de pixels.\n\n"
    "Pour obtenir une bonne qualit\xE9 d'impression, nous vous conseillons\n"
    "d'agrandir l'image carte et de renouveler l'op\xE9ration.\n\n"
    "Souhaitez-vous continuer ?";
// The captions of the windows of a print's picture and of a copy, shown
// while they are made.
inline constexpr const char* kPrintWorkCaption = "Impression";
inline constexpr const char* kCopyWorkCaption = "Copie de l'image carte";
inline constexpr const char* kSmallMapCopyQuestion =
    "La fen\xEAtre carte contient peu de pixels.\n\n"
    "Pour obtenir une bonne qualit\xE9 d'impression, nous vous conseillons\n"
    "d'agrandir l'image carte et de renouveler l'op\xE9ration.\n\n"
    "Confirmez-vous toujours la recopie ?";
inline constexpr const char* kEmptyImageMessage =
    "L'image \xE0 enregistrer est inexistante. Veuillez \xE9largir la fen\xEAtre.";
inline constexpr const char* kOpenFailedMessage = "Echec ouverture fichier.";
inline constexpr const char* kExportFilter =
    "Fichiers image jpeg (*.jpg)|*.jpg|Fichiers image bitmap (*.bmp)|*.bmp";
inline constexpr const char* kExportTitle = "Fichier image de la carte";
inline constexpr const char* kNotAnImageNameMessage =
    "L'image n'a pas \xE9t\xE9 enregistr\xE9" "e : le nom du fichier doit se terminer par "
    ".jpg (image jpeg) ou .bmp (image bitmap).";
// %s: the path.
inline constexpr const char* kReplaceFileQuestion = "Le fichier %s existe d\xE9j\xE0.\n\nVoulez-vous le remplacer ?";

// Below 400 pixels either way, printing and copying ask first.
bool IsSmallMapRect(const PictureBounds& bounds);

enum class ImageFileKind { None, Bmp, Jpeg };
// The last four characters of the path, without regard to case: ".bmp" or
// ".jpg"; anything else (".jpeg" too) writes nothing.
ImageFileKind ImageFileKindOf(const std::string& path);

// The path the export writes for the name chosen in the save dialog under
// its filter (0 jpeg, 1 bitmap): a name without extension gets the filter's
// one; a name with any other extension stays as it is (and writes nothing).
std::string ExportPathWithExtension(const std::string& chosen, int filterIndex);

// The save dialog asked about the name as typed, not about the one completed
// with its extension: when that one names an existing file, whether to
// replace it (kReplaceFileQuestion with `shown`, the path as the user reads
// it). True when the name was not completed or names no file.
bool MayWriteCompletedName(const std::string& chosen, const std::string& path, const std::string& shown,
                           CMessageSink& sink);

enum class ExportResult { Written, Empty, NotAnImageName, OpenFailed, WriteFailed };

// An image file's bytes written in path's place: a file that cannot be
// created there gives "Echec ouverture fichier.", a failed write, a folder
// without the right to write or a full disk the message naming the file and
// the reason; an old file there is then left whole.
ExportResult SaveImageFile(const std::string& path, const std::string& bytes, CMessageSink* sink);

// The picture written as a BMP file.
ExportResult WriteBmpFile(const std::string& path, const CMapPicture& picture, CMessageSink* sink);

// The back buffer's rows over the bounds as a JPEG file, top row first, at
// quality 100.
ExportResult WriteMapJpeg(const std::string& path, const PictureBounds& bounds,
                          const BackBufferReader& read, CMessageSink* sink);

// The export command once the file is chosen: the empty-picture message, the
// format by the name (a name that is neither says so), then the file's own
// messages.
ExportResult ExportMapImage(const std::string& path, const PictureBounds& bounds,
                            const BackBufferReader& read, CMessageSink* sink);

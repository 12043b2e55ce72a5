#pragma once
// Command ids of the menus, toolbar and accelerators of the main window.
namespace cmd {
// Application
inline constexpr int kAbout = 57664;
inline constexpr int kHelp = 32811;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kExit = 57665;
// Document and data sources
inline constexpr int kLoadContactBase = 32850;
inline constexpr int kCloseContactBase = 32851;
inline constexpr int kOpenSalesFolder = 32779;
inline constexpr int kCloseSalesFolder = 32780;
inline constexpr int kImportSalesCsv = 32820;
inline constexpr int kExportBaseCsv = 32869; // directory edition
inline constexpr int kSave = 57603;
// Printing, image export and copy
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kExportImage = 32835;
inline constexpr int kMailImage = 32837;
inline constexpr int kCopy = 57634;
// Side-panel pages
inline constexpr int kAddressSearch = 32787;
inline constexpr int kContacts = 32852;
inline constexpr int kReperage = 32778;
inline constexpr int kRoutePlanning = 32841;
inline constexpr int kMapOptions = 32777;
// Messaging
inline constexpr int kSendSms = 32865;
inline constexpr int kSendFax = 32866;
inline constexpr int kSendLetter = 32867;
inline constexpr int kSendTracking = 32864;
inline constexpr int kSubscription = 32848;
// Map view
inline constexpr int kHandTool = 32786;
inline constexpr int kZoomTool = 32785;
inline constexpr int kZoomIn = 32774;
inline constexpr int kZoomOut = 32775;
inline constexpr int kFullView = 32776;
inline constexpr int kPanRight = 32792;
inline constexpr int kPanLeft = 32793;
inline constexpr int kPanDown = 32794;
inline constexpr int kPanUp = 32795;
inline constexpr int kPanDownLeft = 32796;
inline constexpr int kPanDownRight = 32797;
inline constexpr int kPanUpLeft = 32798;
inline constexpr int kPanUpRight = 32799;
inline constexpr int kScaleCombo = 32783;
inline constexpr int kFormatCombo = 32791;
// Frame
inline constexpr int kDrawSettings = 32788;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
} // namespace cmd

// wx takes window, menu and tool ids below 32767 only: each command is
// carried under an id of its own range (32xxx less 28000, 5xxxx less 50000).
inline constexpr int WxIdOf(int command)
{
    return command >= 50000 ? command - 50000 : command - 28000;
}
inline constexpr int CommandOf(int wxId)
{
    return wxId >= 6000 ? wxId + 50000 : wxId + 28000;
}
inline constexpr int kFirstCommandWxId = 4000;
inline constexpr int kLastCommandWxId = 9999;

// Names of the 126 colour entries of colors.cfg, by what each one colours.
#pragma once

#include <cstdint>

namespace config {

enum class ColourEntry : uint8_t {
    // Main screen and ordinary windows
    TitleBar = 0,
    TitleClock = 1,
    Background = 2,
    WindowFrame = 3,
    WindowTitle = 4,
    WindowText = 5,
    InputField = 6,
    WindowValue = 7,
    MenuBar = 8,
    EntryHelp = 9,  // message entry: key help on the header window's frame
    // List of packets with host information
    HostListFrame = 10,
    HostListTitle = 11,
    HostListName = 12,
    HostListDescription = 13,
    HostListBar = 14,
    // Packet list
    PacketListFrame = 15,
    PacketListTitle = 16,
    PacketListHeading = 17,
    PacketListRow = 18,
    PacketListUnpacked = 19,
    PacketListDate = 20,
    PacketListSize = 21,
    PacketListNoStats = 22,
    PacketListMessages = 23,
    PacketListPersonal = 24,
    PacketListPercent = 25,
    PacketListFormat = 26,
    PacketListReply = 27,
    PacketListBar = 28,
    // Archiver banner and the bottom lines of an open packet
    ArchiverFrame = 29,
    ArchiverText = 30,
    BbsLabel = 31,
    BbsName = 32,
    SysopLabel = 33,
    SysopName = 34,
    // Alert windows
    ErrorFrame = 35,
    ErrorTitle = 36,
    ErrorText = 37,
    ErrorHotText = 38,
    QuitBar = 39,
    // Dialog windows
    DialogFrame = 40,
    DialogTitle = 41,
    DialogText = 42,
    DialogHotText = 43,
    DialogDisabled = 44,
    DialogBar = 45,
    // Message entry: header window and after-edit menu
    EntryFrame = 46,
    EntryTitle = 47,  // also check marks
    EntryValue = 48,  // also hot letters
    EntryLabel = 49,
    EntryField = 50,  // field being edited
    EntryDisabled = 51,
    EntrySpare = 52,  // message entry, drawn by nothing yet
    Unused = 53,  // its line must still be present
    // Title scan (message list) and outbound mail list
    ListClock = 54,
    ListFrame = 55,
    ListTitle = 56,
    ListHeading = 57,
    ListRow = 58,
    ListFrom = 59,
    ListFromUser = 60,
    ListTo = 61,
    ListToUser = 62,
    ListSubject = 63,
    ListFlags = 64,
    ListBar = 65,
    ListFiltered = 66,
    // Area pickers, area changes and the area override list
    AreaPickFrame = 67,
    AreaPickTitle = 68,
    AreaPickHeading = 69,
    AreaPickNumber = 70,
    AreaPickType = 71,
    AreaPickText = 72,
    AreaPickTag = 73,
    AreaPickBar = 74,
    AreaPickSelected = 75,
    AreaPickOverride = 76,
    // Area list
    AreaListFrame = 77,
    AreaListTitle = 78,
    AreaListHeading = 79,
    AreaListRead = 80,
    AreaListNumber = 81,
    AreaListName = 82,
    AreaListTotal = 83,
    AreaListPersonal = 84,
    AreaListUnread = 85,
    AreaListBar = 86,
    // Message reader
    ReaderClock = 87,
    ReaderHeader = 88,
    ReaderTitle = 89,
    ReaderLabel = 90,
    ReaderNumber = 91,
    ReaderFrom = 92,
    ReaderTo = 93,
    ReaderSubject = 94,
    ReaderDate = 95,
    ReaderPrivate = 96,
    ReaderFlagSet = 97,
    ReaderFlagClear = 98,
    ReaderMarkSet = 99,
    ReaderMarkClear = 100,
    ReaderSearchHit = 101,
    ReaderText = 102,
    ReaderBold = 103,
    ReaderUnderline = 104,
    ReaderItalic = 105,
    ReaderQuote = 106,
    ReaderTagline = 107,
    ReaderTearLine = 108,
    ReaderOrigin = 109,
    ReaderKludge = 110,
    // Tagline list
    TaglineFrame = 111,
    TaglineTitle = 112,
    TaglineLabel = 113,
    TaglineValue = 114,
    TaglineText = 115,
    TaglineExternal = 116,
    TaglineComment = 117,
    TaglineAltList = 118,
    TaglineBar = 119,
    // Reader scroll bar
    ScrollArrow = 120,
    ScrollTrack = 121,
    ScrollThumb = 122,
    // Internal editor
    EditorText = 123,
    EditorQuote = 124,
    EditorTagline = 125,
};

inline constexpr int kColourEntryCount = 126;
static_assert(int(ColourEntry::EditorTagline) + 1 == kColourEntryCount, "one name per line of colors.cfg");

}  // namespace config

#pragma once

// The skin's vocabulary: the bitmap files and layout sections of the three skinned windows,
// with the one default of every section's keys. The windows, the test skin, the skin generator
// and the benchmarks all name files and sections from here, so a name is spelled once.
// Plain C++ on purpose: the skin generator includes it without the player's library.

#include <cstddef>
#include <span>
#include <string_view>

namespace zorvy {

/// The main window's bitmaps, in the order of skinfiles::MainBitmaps.
enum class MainImage
{
    Main,
    Logo,
    Exit,
    Minimize,
    Vol1,
    Vol2,
    Mt1,
    Mt2,
    Bal1,
    Bal2,
    Shl1,
    Shl2,
    Rpt1,
    Rpt2,
    Cfg1,
    Cfg2,
    Eq1,
    Eq2,
    Pl1,
    Pl2,
    Prev1,
    Prev2,
    Stop1,
    Stop2,
    Play1,
    Play2,
    Paus1,
    Paus2,
    Next1,
    Next2,
    Diod1,
    Diod2,
    Vu1,
    Vu2,
    Count
};

/// The playlist window's bitmaps, in the order of skinfiles::PlaylistBitmaps.
enum class PlaylistImage
{
    Playlist,
    Logo,
    Exit,
    Pl,
    File,
    Sav1,
    Sav2,
    Rm1,
    Rm2,
    Scru1,
    Scru2,
    Scrd1,
    Scrd2,
    Srt1,
    Srt2,
    Diod1,
    Diod2,
    Count
};

/// The equalizer window's bitmaps, in the order of skinfiles::EqualizerBitmaps.
enum class EqualizerImage
{
    Eq,
    Exit,
    Sav,
    Lod,
    Res,
    Dbl1,
    Dbl2,
    Bar1,
    Bar2,
    Count
};

namespace skinfiles {

/// The layout file in the skin folder.
inline constexpr char LayoutFile[] = "Zorvy.cfg";

// Each window's bitmaps; the first is its background, which gives the window its size.
inline constexpr const char *MainBitmaps[] = {
    "main.bmp",
    "m_logo.bmp",
    "m_exit_1.bmp",
    "m_mini_1.bmp",
    "m_vol_1.bmp",
    "m_vol_2.bmp",
    "m_mt_1.bmp",
    "m_mt_2.bmp",
    "m_bal_1.bmp",
    "m_bal_2.bmp",
    "m_shl_1.bmp",
    "m_shl_2.bmp",
    "m_rpt_1.bmp",
    "m_rpt_2.bmp",
    "m_cfg_1.bmp",
    "m_cfg_2.bmp",
    "m_eq_1.bmp",
    "m_eq_2.bmp",
    "m_pl_1.bmp",
    "m_pl_2.bmp",
    "m_prev_1.bmp",
    "m_prev_2.bmp",
    "m_stop_1.bmp",
    "m_stop_2.bmp",
    "m_play_1.bmp",
    "m_play_2.bmp",
    "m_paus_1.bmp",
    "m_paus_2.bmp",
    "m_next_1.bmp",
    "m_next_2.bmp",
    "m_diod_1.bmp",
    "m_diod_2.bmp",
    "m_vu_1.bmp",
    "m_vu_2.bmp",
};
static_assert(std::size(MainBitmaps) == std::size_t(MainImage::Count));

inline constexpr const char *PlaylistBitmaps[] = {
    "playlist.bmp",
    "p_logo.bmp",
    "p_exit_1.bmp",
    "p_pl_1.bmp",
    "p_file_1.bmp",
    "p_sav_1.bmp",
    "p_sav_2.bmp",
    "p_rm_1.bmp",
    "p_rm_2.bmp",
    "p_scru_1.bmp",
    "p_scru_2.bmp",
    "p_scrd_1.bmp",
    "p_scrd_2.bmp",
    "p_srt_1.bmp",
    "p_srt_2.bmp",
    "p_diod_1.bmp",
    "p_diod_2.bmp",
};
static_assert(std::size(PlaylistBitmaps) == std::size_t(PlaylistImage::Count));

inline constexpr const char *EqualizerBitmaps[] = {
    "eq.bmp",
    "e_exit_1.bmp",
    "e_sav_1.bmp",
    "e_lod_1.bmp",
    "e_res_1.bmp",
    "e_dbl_1.bmp",
    "e_dbl_2.bmp",
    "e_bar_1.bmp",
    "e_bar_2.bmp",
};
static_assert(std::size(EqualizerBitmaps) == std::size_t(EqualizerImage::Count));

// Layout sections of the main window.
inline constexpr char MainLogo[] = "Main Logo";
inline constexpr char MainExit[] = "Main Exit";
inline constexpr char MainMinimize[] = "Main Minimize";
inline constexpr char Volume[] = "Volume";
inline constexpr char Mute[] = "Mute";
inline constexpr char Balance[] = "Balance";
inline constexpr char Shuffle[] = "Shuffle";
inline constexpr char MainRepeat[] = "Main Repeat";
inline constexpr char Config[] = "Config";
inline constexpr char MainEQ[] = "Main EQ";
inline constexpr char Previous[] = "Previous";
inline constexpr char Playlist[] = "Playlist";
inline constexpr char Stop[] = "Stop";
inline constexpr char Play[] = "Play";
inline constexpr char MainPause[] = "Main Pause";
inline constexpr char Next[] = "Next";
inline constexpr char MainDiod[] = "Main Diod";
inline constexpr char MainVU[] = "Main VU";
inline constexpr char Title[] = "Title";
inline constexpr char Artist[] = "Artist";
inline constexpr char Length[] = "Length";
inline constexpr char Time[] = "Time";
inline constexpr char Current[] = "Current";
inline constexpr char Total[] = "Total";
inline constexpr char Bitrate[] = "Bitrate";
inline constexpr char Frequency[] = "Frequency";
inline constexpr char Help[] = "Help";
inline constexpr char TransparencyMain[] = "Transparency Main";

// Layout sections of the playlist window.
inline constexpr char PlaylistLogo[] = "Playlist Logo";
inline constexpr char PlaylistExit[] = "Playlist Exit";
inline constexpr char OpenPlaylist[] = "Open Playlist";
inline constexpr char OpenFiles[] = "Open Files";
inline constexpr char SavePlaylist[] = "Save Playlist";
inline constexpr char RemoveFiles[] = "Remove Files";
inline constexpr char Sort[] = "Sort";
inline constexpr char ScrollUp[] = "Scroll Up";
inline constexpr char ScrollDown[] = "Scroll Down";
inline constexpr char ScrollDiod[] = "Scroll Diod";
inline constexpr char MainPlaylist[] = "Main Playlist";
inline constexpr char PlaylistTotal[] = "Playlist Total";
inline constexpr char PlaylistLength[] = "Playlist Length";
inline constexpr char PlaylistTotal2[] = "Playlist Total 2";
inline constexpr char PlaylistLength2[] = "Playlist Length 2";
inline constexpr char TransparencyPlaylist[] = "Transparency Playlist";

// Layout sections of the equalizer window.
inline constexpr char EQExit[] = "EQ Exit";
inline constexpr char EQSave[] = "EQ Save";
inline constexpr char EQLoad[] = "EQ Load";
inline constexpr char EQReset[] = "EQ Reset";
inline constexpr char EQDisable[] = "EQ Disable";
inline constexpr char EQBar[] = "EQ Bar";
inline constexpr char TransparencyEqualizer[] = "Transparency Equalizer";

/// A section that places an image by "X1", "Y1", with their defaults; image is the file drawn
/// there (the first of a pair), whose size gives the element's box.
struct ImageSection
{
    const char *name;
    const char *image;
    int x1;
    int y1;
};

/// A text field's section (or the playlist's list area, whose box is its first row) with the
/// defaults of "X1", "Y1", "X2", "Y2"; every field's "Font", "Size" and "Bold" default to
/// DefaultFont, DefaultSize and DefaultBold.
struct TextSection
{
    const char *name;
    int x1;
    int y1;
    int x2;
    int y2;
};

inline constexpr char DefaultFont[] = "Verdana";
inline constexpr int DefaultSize = 8;
inline constexpr bool DefaultBold = true;

inline constexpr ImageSection MainImageSections[] = {
    {MainLogo, "m_logo.bmp", 6, 128},
    {MainExit, "m_exit_1.bmp", 283, 166},
    {MainMinimize, "m_mini_1.bmp", 313, 167},
    {Volume, "m_vol_1.bmp", 283, 166},
    {Mute, "m_mt_1.bmp", 283, 166},
    {Balance, "m_bal_1.bmp", 258, 79},
    {Shuffle, "m_shl_1.bmp", 202, 48},
    {MainRepeat, "m_rpt_1.bmp", 202, 48},
    {Config, "m_cfg_1.bmp", 314, 48},
    {MainEQ, "m_eq_1.bmp", 314, 48},
    {Previous, "m_prev_1.bmp", 202, 18},
    {Playlist, "m_pl_1.bmp", 230, 18},
    {Stop, "m_stop_1.bmp", 258, 18},
    {Play, "m_play_1.bmp", 286, 18},
    {MainPause, "m_paus_1.bmp", 286, 18},
    {Next, "m_next_1.bmp", 314, 18},
    {MainDiod, "m_diod_1.bmp", 8, 177},
    {MainVU, "m_vu_1.bmp", 286, 18},
};

inline constexpr TextSection MainTextSections[] = {
    {Title, 0, 0, 0, 0},
    {Artist, 0, 0, 0, 0},
    {Length, 0, 0, 0, 0},
    {Time, 0, 0, 0, 0},
    {Current, 0, 0, 0, 0},
    {Total, 0, 0, 0, 0},
    {Bitrate, 0, 0, 0, 0},
    {Frequency, 0, 0, 0, 0},
    {Help, 0, 0, 0, 0},
};

inline constexpr ImageSection PlaylistImageSections[] = {
    {PlaylistLogo, "p_logo.bmp", 6, 439},
    {PlaylistExit, "p_exit_1.bmp", 246, 465},
    {OpenPlaylist, "p_pl_1.bmp", 261, 6},
    {OpenFiles, "p_file_1.bmp", 262, 29},
    {SavePlaylist, "p_sav_1.bmp", 286, 6},
    {RemoveFiles, "p_rm_1.bmp", 286, 29},
    {Sort, "p_srt_1.bmp", 286, 29},
    {ScrollUp, "p_scru_1.bmp", 272, 95},
    {ScrollDown, "p_scrd_1.bmp", 272, 125},
    {ScrollDiod, "p_diod_1.bmp", 279, 294},
};

inline constexpr TextSection PlaylistTextSections[] = {
    {MainPlaylist, 22, 20, 253, 34},
    {PlaylistTotal, 273, 170, 334, 186},
    {PlaylistLength, 273, 187, 334, 203},
    {PlaylistTotal2, 273, 241, 334, 257},
    {PlaylistLength2, 273, 258, 334, 274},
};

inline constexpr ImageSection EqualizerImageSections[] = {
    {EQExit, "e_exit_1.bmp", 283, 166},
    {EQSave, "e_sav_1.bmp", 283, 166},
    {EQLoad, "e_lod_1.bmp", 283, 166},
    {EQReset, "e_res_1.bmp", 283, 166},
    {EQDisable, "e_dbl_1.bmp", 283, 166},
    {EQBar, "e_bar_1.bmp", 283, 166},
};

/// Everything one window takes from the skin.
struct WindowSkin
{
    std::span<const char *const> bitmaps; // the background first
    std::span<const ImageSection> images;
    std::span<const TextSection> texts;
    const char *transparency;

    constexpr const char *background() const { return bitmaps.front(); }
};

inline constexpr WindowSkin MainWindowSkin {
    MainBitmaps, MainImageSections, MainTextSections, TransparencyMain};
inline constexpr WindowSkin PlaylistWindowSkin {
    PlaylistBitmaps, PlaylistImageSections, PlaylistTextSections, TransparencyPlaylist};
inline constexpr WindowSkin EqualizerWindowSkin {
    EqualizerBitmaps, EqualizerImageSections, {}, TransparencyEqualizer};

inline constexpr const WindowSkin *Windows[]
    = {&MainWindowSkin, &PlaylistWindowSkin, &EqualizerWindowSkin};

// Every image section names a file of its own window.
constexpr bool imagesAreOwnBitmaps(const WindowSkin &skin)
{
    for (const ImageSection &section : skin.images) {
        bool found = false;
        for (const char *file : skin.bitmaps)
            found = found || std::string_view(file) == section.image;
        if (!found)
            return false;
    }
    return true;
}
static_assert(imagesAreOwnBitmaps(MainWindowSkin));
static_assert(imagesAreOwnBitmaps(PlaylistWindowSkin));
static_assert(imagesAreOwnBitmaps(EqualizerWindowSkin));

} // namespace skinfiles

} // namespace zorvy

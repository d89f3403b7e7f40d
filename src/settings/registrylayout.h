#pragma once

#include <QString>

// Every key and value name the program keeps in the settings store. Keys are below
// HKEY_CURRENT_USER\Software\Tessaro unless noted. Callers pass their own defaults.
namespace vm::reg {

inline constexpr QLatin1String Prefix{"Software"};
inline constexpr QLatin1String PrefixUpper{"SOFTWARE"};   // the same key: names ignore case
inline constexpr QLatin1String App{"Tessaro"};

// Sections, as the callers hold them (the ones below ordu and zora end with "\").
inline constexpr QLatin1String SectionData{"ordu\\data\\"};
inline constexpr QLatin1String SectionFont{"ordu\\font\\"};
inline constexpr QLatin1String SectionColors{"ordu\\colors\\"};
inline constexpr QLatin1String SectionColorsReset{"ordu\\colors"};   // Reset Colors deletes this key
inline constexpr QLatin1String SectionFontStyles{"ordu\\fontovi\\"};
inline constexpr QLatin1String SectionOptions{"ordu\\options\\"};
inline constexpr QLatin1String SectionMenus{"ordu\\menus\\"};
inline constexpr QLatin1String SectionTidy{"ordu\\tidy\\"};
inline constexpr QLatin1String SectionGeneral{"ordu\\general\\"};
inline constexpr QLatin1String SectionPageSetup{"zora\\general\\"};
inline constexpr QLatin1String SectionRecentFiles{"Recent Files"};
inline constexpr QLatin1String SectionPrograms{"Progs"};
inline constexpr QLatin1String SectionSpelling{"Podesspl"};
inline constexpr QLatin1String SectionHotKeys{"HotKeys"};
inline constexpr QLatin1String SectionFilter{"Filter"};
inline constexpr QLatin1String SectionFtpAccounts{"Deziv\\general"};
inline constexpr QLatin1String SectionFtpHosts{"Deziv\\general\\hosts"};
inline constexpr QLatin1String SectionFtpUsers{"Deziv\\general\\users"};
inline constexpr QLatin1String SectionFtpPasswords{"Deziv\\general\\pswss"};

// ordu\data
inline constexpr QLatin1String StatusBar{"statusbar"};
inline constexpr QLatin1String BarTool{"bartool"};
inline constexpr QLatin1String BarFormat{"barformat"};
inline constexpr QLatin1String TagPanel{"Qvik"};
inline constexpr QLatin1String LeftMargin{"leftmargin"};
inline constexpr QLatin1String Numbering{"numbering"};
inline constexpr QLatin1String LineTips{"lttips"};
inline constexpr QLatin1String NumberingStyle{"numberingstyle"};
inline constexpr QLatin1String NumberingStart{"numberingstart"};

// ordu\font
inline constexpr QLatin1String FontName{"font"};
inline constexpr QLatin1String FontSize{"size"};

// ordu\options (the colour and font-style names belong to the appearance code)
inline constexpr QLatin1String OptSelBounds{"selbounds"};
inline constexpr QLatin1String OptColorize{"colorize"};
inline constexpr QLatin1String OptHSplit{"hsplit"};
inline constexpr QLatin1String OptVSplit{"vsplit"};
inline constexpr QLatin1String OptDrag{"drag"};
inline constexpr QLatin1String OptSmooth{"smooth"};
inline constexpr QLatin1String OptVScroll{"vscroll"};
inline constexpr QLatin1String OptHScroll{"hscroll"};
inline constexpr QLatin1String OptColSel{"colsel"};
inline constexpr QLatin1String OptCaret{"caret"};
inline constexpr QLatin1String OptNormCase{"normcase"};
inline constexpr QLatin1String OptReplPrCase{"replprcase"};
inline constexpr QLatin1String OptScope{"scope"};
inline constexpr QLatin1String OptTabSize{"tabsize"};

// ordu\menus
inline constexpr QLatin1String XPStyle{"XPStyle"};
inline constexpr QLatin1String BTStyle{"BTStyle"};

// ordu\tidy: "t1" to "t23"

// ordu\general and zora\general
inline constexpr QLatin1String FirstLine{"prvalinija"};
inline constexpr QLatin1String Measure{"meas"};
inline constexpr QLatin1String MarginLeft{"margleva"};
inline constexpr QLatin1String MarginRight{"margdesna"};
inline constexpr QLatin1String MarginTop{"margtop"};
inline constexpr QLatin1String MarginBottom{"margdole"};
inline constexpr QLatin1String PageSize{"pgsize"};
inline constexpr QLatin1String PageLength{"pgduz"};
inline constexpr QLatin1String PageWidth{"pgsir"};
inline constexpr QLatin1String PageNumbering{"pnum"};

// Recent Files: "Recent" + 1..8; Progs: "Program" + n and "Put" + n
inline constexpr QLatin1String RecentPrefix{"Recent"};
inline constexpr QLatin1String ProgramNamePrefix{"Program"};
inline constexpr QLatin1String ProgramPathPrefix{"Put"};

// Podesspl
inline constexpr QLatin1String SpIgnCaplize{"SpIgnCaplize"};
inline constexpr QLatin1String SpIgnAllCap{"SpIgnAllCap"};
inline constexpr QLatin1String SpWordNum{"SpWordNum"};
inline constexpr QLatin1String SpMixed{"SpMixed"};
inline constexpr QLatin1String SpDomain{"Spdomain"};
inline constexpr QLatin1String SpDouble{"SpDouble"};
inline constexpr QLatin1String SpCase{"SpCase"};
inline constexpr QLatin1String SpAuto{"SpAuto"};
inline constexpr QLatin1String SpPhone{"SpPhone"};
inline constexpr QLatin1String SpTipo{"SpTipo"};
inline constexpr QLatin1String SpSplit{"Spsplit"};
inline constexpr QLatin1String SpHyphe{"SpHyphe"};
inline constexpr QLatin1String SpContr{"SpContr"};
inline constexpr QLatin1String SpNona{"Spnona"};
inline constexpr QLatin1String SpAmerican{"amer"};
inline constexpr QLatin1String SpBritish{"engl"};
inline constexpr QLatin1String SpLeft{"SpLevo"};
inline constexpr QLatin1String SpTop{"SpGore"};

// HotKeys (binary, through clsRegistryRoutines)
inline constexpr QLatin1String HotKeys{"HotKeys"};

// Filter
inline constexpr QLatin1String FilterType{"type"};

// Deziv\general\{hosts,users,pswss}: "host"/"user"/"psws" + 1..100
inline constexpr QLatin1String FtpHostPrefix{"host"};
inline constexpr QLatin1String FtpUserPrefix{"user"};
inline constexpr QLatin1String FtpPasswordPrefix{"psws"};

// FTP session defaults: HKCU\SOFTWARE\FTP\Settings (written) and HKLM\SOFTWARE\FTP\Settings.
// Read HKCU first, then HKLM, then the defaults. Application "FTP", section "Settings".
inline constexpr QLatin1String FtpApp{"FTP"};
inline constexpr QLatin1String FtpSection{"Settings"};
inline constexpr QLatin1String FtpRemoteDir{"RemoteDir"};
inline constexpr QLatin1String FtpTransferType{"TransferType"};
inline constexpr QLatin1String FtpPassive{"Passive"};
inline constexpr QLatin1String FtpTimeout{"Timeout"};
inline constexpr QLatin1String FtpRemotePort{"RemotePort"};

// HKLM\Software\Microsoft\InetStp: the local web server's root folder.
inline constexpr QLatin1String WebServerKey{"Software\\Microsoft\\InetStp"};
inline constexpr QLatin1String WebServerRoot{"PathWWWRoot"};

}

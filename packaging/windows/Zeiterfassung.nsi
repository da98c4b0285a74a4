; The setup of Zeiterfassung for Windows, made by make-release with makensis (Debian's nsis):
;   makensis -INPUTCHARSET UTF8 -DVERSION=... -DSTAGE=folder -DUNINSTALL_FILES=... -DOUTFILE=...
; It installs for all users, into a folder of the user's choice, with Start-menu entries and an
; entry in Windows' list of installed programs. For IT's roll-out, besides NSIS' own /S (silent)
; and /D=FOLDER (last on the line):
;   /INI=PATH       copies a prepared Zeiterfassung.ini beside the clock
;   /AUTOSTART      starts the clock when an employee logs on (off unless asked for)
; The uninstaller removes the files the setup put there and nothing else: no INI, no database.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define PRODUCT "Zeiterfassung"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zeiterfassung"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An earlier installation's folder is offered again.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} – Einrichtung"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${STAGE}/zeiterfassung.ico"
!define MUI_UNICON "${STAGE}/zeiterfassung.ico"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section "Zeiterfassung (Stempeluhr, Büro und Meine Zeiten)" SecProgram
    SectionIn RO
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"

    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/INI=" $R1
    ${IfNot} ${Errors}
        ClearErrors
        CopyFiles /SILENT "$R1" "$INSTDIR\Zeiterfassung.ini"
        ${If} ${Errors}
            DetailPrint "Zeiterfassung.ini konnte nicht kopiert werden: $R1"
            SetErrorLevel 2
        ${EndIf}
    ${EndIf}

    CreateShortcut "$SMPROGRAMS\Zeiterfassung.lnk" "$INSTDIR\Zeiterfassung.exe" "" \
        "$INSTDIR\zeiterfassung.ico" 0 SW_SHOWNORMAL "" "Kommen und Gehen buchen"
    CreateShortcut "$SMPROGRAMS\Zeiterfassung – Büro.lnk" "$INSTDIR\zeiterfassung-buero.exe" "" \
        "$INSTDIR\zeiterfassung-buero.ico" 0 SW_SHOWNORMAL "" "Zeiten prüfen, korrigieren und abrechnen"
    ; Every employee's own view: in the Start menu and on the desktop of everyone.
    CreateShortcut "$SMPROGRAMS\Zeiterfassung – Meine Zeiten.lnk" "$INSTDIR\zeiterfassung-meine.exe" \
        "" "$INSTDIR\zeiterfassung-meine.ico" 0 SW_SHOWNORMAL "" "Eigene Zeiten, Konto und Urlaub ansehen"
    CreateShortcut "$DESKTOP\Zeiterfassung – Meine Zeiten.lnk" "$INSTDIR\zeiterfassung-meine.exe" \
        "" "$INSTDIR\zeiterfassung-meine.ico" 0 SW_SHOWNORMAL "" "Eigene Zeiten, Konto und Urlaub ansehen"

    WriteUninstaller "$INSTDIR\Deinstallieren.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zeiterfassung.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Stempeluhr bei der Anmeldung starten" SecAutostart
    SetShellVarContext all
    CreateShortcut "$SMSTARTUP\Zeiterfassung.lnk" "$INSTDIR\Zeiterfassung.exe" "" \
        "$INSTDIR\zeiterfassung.ico" 0 SW_SHOWNORMAL "" "Kommen und Gehen buchen"
SectionEnd

Function .onInit
    SetRegView 64
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/AUTOSTART" $R1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SecAutostart}
    ${EndIf}
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Zeiterfassung.lnk"
    Delete "$SMPROGRAMS\Zeiterfassung – Büro.lnk"
    Delete "$SMPROGRAMS\Zeiterfassung – Meine Zeiten.lnk"
    Delete "$DESKTOP\Zeiterfassung – Meine Zeiten.lnk"
    Delete "$SMSTARTUP\Zeiterfassung.lnk"
    !include "${UNINSTALL_FILES}"
    Delete "$INSTDIR\Deinstallieren.exe"
    ; Only when empty: a Zeiterfassung.ini or a database put there stays with its folder.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

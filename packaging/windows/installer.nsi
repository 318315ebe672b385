; Installer of the three instrument utilities for 64-bit Windows. The file
; lists, the licence texts and the figures come from the build
; (scripts/windows/make-installer.sh): STAGE, OUT_FILE, VERSION, VERSION4
; (four parts), INSTALLED_KB.
Unicode true
; A 64-bit installer: the programs are 64-bit, and Wine runs it without 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Mercury Utilities"
!define PUBLISHER "Mercury Utilities developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MercuryUtilities"
; The file type of the recordings (*.rec), opened by the viewer.
!define RECORDING_TYPE "MercuryUtilities.Recording"
!define CLASSES "Software\Classes"
; The local Users group, by SID: its name differs with the language of Windows.
!define USERS_SID "*S-1-5-32-545"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the programs are, so the one uninstall entry stays true.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs the raw data viewer, the Dosimix concentration calculator and the instrument set-up editor, version ${VERSION}.$\r$\n$\r$\nClose these programs before you go on.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
; The GPL asks for no acceptance: the page informs, Next goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "The programs' licence, and those of the libraries shipped with them."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "The texts are installed in the licences folder of the installation."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/licence-page.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start the viewer"
!define MUI_FINISHPAGE_RUN_FUNCTION StartViewer
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright 2026 ${PUBLISHER}. GNU GPL 3 or later."

; The installer's log of the commands it ran, beside the programs.
Var Log

; Writes a line to the installer's log.
!macro LogLine TEXT
  FileWrite $Log "${TEXT}$\r$\n"
!macroend

; Runs a command line and logs it with its exit code, left in $0.
Function RunLogged
  Exch $1
  nsExec::ExecToLog $1
  Pop $0
  !insertmacro LogLine "$1"
  !insertmacro LogLine "  exit code $0"
  Pop $1
FunctionEnd

; Lets the local Users modify the folder on the stack and whatever is made in
; it; nothing above it changes.
Function GrantUsersModify
  Exch $2
  Push '"$SYSDIR\icacls.exe" "$2" /grant ${USERS_SID}:(OI)(CI)M'
  Call RunLogged
  ${If} $0 != 0
    MessageBox MB_ICONEXCLAMATION|MB_OK "Ordinary users could not be given the right to change $2 (icacls ended with $0). Grant the Users group the Modify right on it by hand." /SD IDOK
  ${EndIf}
  Pop $2
FunctionEnd

; Waits until none of the programs in the folder on the stack runs: a running
; program's file cannot be opened for writing. Cancel (and any silent run)
; ends the installation or removal with nothing changed.
!macro DefineWaitUntilClosed UN
Function ${UN}WaitUntilClosed
  Exch $3
  Push $4
  Push $5
  ${ForEach} $4 1 4 + 1
    ${Select} $4
      ${Case} 1
        StrCpy $5 "traceread.exe"
      ${Case} 2
        StrCpy $5 "dosimix.exe"
      ${Case} 3
        StrCpy $5 "rigsheet.exe"
      ${Case} 4
        StrCpy $5 "rigsheet-passwd.exe"
    ${EndSelect}
    ${DoWhile} ${FileExists} "$3\$5"
      ClearErrors
      FileOpen $0 "$3\$5" a
      ${IfNot} ${Errors}
        FileClose $0
        ${Break}
      ${EndIf}
      MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "$3\$5 is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Abort "$3\$5 is running: nothing was changed."
      retry:
    ${Loop}
  ${Next}
  Pop $5
  Pop $4
  Pop $3
FunctionEnd
!macroend
!insertmacro DefineWaitUntilClosed ""
!insertmacro DefineWaitUntilClosed "un."

; From the finish page: as the user who is logged on, not as the elevated
; installer (Explorer starts it with its own rights).
Function StartViewer
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\traceread.exe"'
FunctionEnd

Section "Programs"
  SetShellVarContext all
  SetRegView 64

  ; An earlier installation: its programs must be closed, and its own
  ; uninstaller removes it first (the operators' data stays), so no file of
  ; an older version is left behind.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 != ""
    Push $R0
    Call WaitUntilClosed
  ${EndIf}
  Push $INSTDIR
  Call WaitUntilClosed

  StrCpy $R1 ""
  ${If} ${FileExists} "$R0\uninstall.exe"
    ExecWait '"$R0\uninstall.exe" /S _?=$R0' $R1
    Delete "$R0\uninstall.exe"
    RMDir "$R0"
  ${EndIf}

  CreateDirectory "$INSTDIR"
  FileOpen $Log "$INSTDIR\install.log" w
  !insertmacro LogLine "${PRODUCT} ${VERSION} installed into $INSTDIR"
  ${If} $R1 != ""
    !insertmacro LogLine '$\"$R0\uninstall.exe$\" /S _?=$R0'
    !insertmacro LogLine "  exit code $R1"
  ${EndIf}

  SetOutPath "$INSTDIR"
  !include "${STAGE}/install-files.nsh"
  ; The viewer lists the instruments' recordings in RawData beside it; the
  ; acquisition program writes them there as an ordinary user.
  CreateDirectory "$INSTDIR\RawData"
  Push "$INSTDIR\RawData"
  Call GrantUsersModify
  ; The editor works in the site folder: Key.ini of the installation lives
  ; there, a first one from the example, never overwritten. The editor saves
  ; it as an ordinary user, by a new file renamed over the old one.
  CreateDirectory "$APPDATA\${PRODUCT}\Site"
  Push "$APPDATA\${PRODUCT}\Site"
  Call GrantUsersModify
  SetOverwrite off
  SetOutPath "$APPDATA\${PRODUCT}\Site"
  File "/oname=Key.ini" "${STAGE}/Key.ini"
  SetOverwrite on

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Raw Data Viewer.lnk" "$INSTDIR\traceread.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Dosimix.lnk" "$INSTDIR\dosimix.exe"
  SetOutPath "$APPDATA\${PRODUCT}\Site"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Instrument Set-up.lnk" "$INSTDIR\rigsheet.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk" "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"

  ; Recordings open in the viewer by a double click. .rec is claimed only when
  ; no other program has it; the viewer is offered under Open with anyway.
  WriteRegStr HKLM "${CLASSES}\${RECORDING_TYPE}" "" "Raw data recording"
  WriteRegStr HKLM "${CLASSES}\${RECORDING_TYPE}\DefaultIcon" "" "$INSTDIR\traceread.exe,1"
  WriteRegStr HKLM "${CLASSES}\${RECORDING_TYPE}\shell\open\command" "" '"$INSTDIR\traceread.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\.rec\OpenWithProgids" "${RECORDING_TYPE}" ""
  ReadRegStr $0 HKLM "${CLASSES}\.rec" ""
  ${If} $0 == ""
    WriteRegStr HKLM "${CLASSES}\.rec" "" "${RECORDING_TYPE}"
  ${ElseIf} $0 != "${RECORDING_TYPE}"
    !insertmacro LogLine ".rec stays with $0"
  ${EndIf}
  ; SHCNE_ASSOCCHANGED: Explorer shows the new type at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\traceread.exe,0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  FileClose $Log
SectionEnd

; Removes what the installer put there, file by file: the operators' data
; (recordings in RawData, Key.ini and other set-up files in the site folder,
; login.ini beside the editor) stays, and so do the folders holding it.
Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Push $INSTDIR
  Call un.WaitUntilClosed
  !include "${STAGE}/uninstall-files.nsh"
  Delete "$INSTDIR\install.log"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR\RawData"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}\Raw Data Viewer.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Dosimix.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Instrument Set-up.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  RMDir "$APPDATA\${PRODUCT}\Site"
  RMDir "$APPDATA\${PRODUCT}"

  DeleteRegKey HKLM "${CLASSES}\${RECORDING_TYPE}"
  DeleteRegValue HKLM "${CLASSES}\.rec\OpenWithProgids" "${RECORDING_TYPE}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.rec\OpenWithProgids"
  ReadRegStr $0 HKLM "${CLASSES}\.rec" ""
  ${If} $0 == "${RECORDING_TYPE}"
    DeleteRegValue HKLM "${CLASSES}\.rec" ""
  ${EndIf}
  DeleteRegKey /ifempty HKLM "${CLASSES}\.rec"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

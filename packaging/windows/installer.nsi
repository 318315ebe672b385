; Installer of the three instrument utilities for 64-bit Windows. The file
; lists come from the build (scripts/windows/make-installer.sh): the programs
; and every DLL and plugin they load.
Unicode true
; A 64-bit installer: the programs are 64-bit, and Wine runs it without 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Mercury Utilities"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MercuryUtilities"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Programs"
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  !include "${STAGE}/install-files.nsh"
  ; The viewer lists the instruments' recordings in RawData beside it.
  CreateDirectory "$INSTDIR\RawData"
  ; The editor works in the site folder: Key.ini of the installation lives
  ; there, a first one from the example, never overwritten.
  CreateDirectory "$APPDATA\${PRODUCT}\Site"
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

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, file by file: the operators' data
; (recordings in RawData, Key.ini and other set-up files in the site folder,
; login.ini beside the editor) stays, and so do the folders holding it.
Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  !include "${STAGE}/uninstall-files.nsh"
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
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

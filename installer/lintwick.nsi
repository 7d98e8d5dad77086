; The Windows installer of Lintwick: a per-user install, no administrator rights (the programs'
; manifests ask for none either). makensis -DVERSION=1.0.0 -DPROGRAMS=<folder of the two .exe>
; -DICON=<lintwick.ico> -DOUTFILE=<setup.exe> lintwick.nsi; scripts/package.sh does it. PROGRAMS
; holds lintwick-cli-completion.ps1 beside them.
; A 64-bit installer for the 64-bit programs.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!ifndef VERSION | PROGRAMS | ICON | OUTFILE
  !error "define VERSION, PROGRAMS, ICON and OUTFILE"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lintwick"
!define PROGID "Lintwick.epub"
!define APPLICATION_KEY "Software\Classes\Applications\lintwick.exe"

Name "Lintwick"
Caption "Lintwick ${VERSION} Setup"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Lintwick"
; A folder chosen in an earlier install is offered again.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Lintwick"
VIAddVersionKey "CompanyName" "Ostrand Software"
VIAddVersionKey "FileDescription" "Lintwick Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2012-2025 Ostrand Software"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Lintwick"
  SetShellVarContext current
  ; The folder that holds the install folder (%LOCALAPPDATA%\Programs) is made when it is
  ; missing; the uninstaller takes it away again only if it was made here and is empty then.
  StrCpy $0 0
  IfFileExists "$INSTDIR\..\*.*" +2
    StrCpy $0 1
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\lintwick.exe"
  File "${PROGRAMS}\lintwick-cli.exe"
  ; lintwick-cli's completion in PowerShell, for the user to load (the README tells how).
  File "${PROGRAMS}\lintwick-cli-completion.ps1"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Lintwick.lnk" "$INSTDIR\lintwick.exe" "" "$INSTDIR\lintwick.exe" 0

  ; "Open with" for EPUB books, for this user only: a program id of our own listed among the
  ; extension's choices, and the program's own entry. Whatever opens .epub by default stays.
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "EPUB book"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\lintwick.exe",0'
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\lintwick.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.epub\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "Lintwick"
  WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" ".epub" ""
  WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\lintwick.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lintwick"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Ostrand Software"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.ostrand-software.example"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\lintwick.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeParentFolder" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; The shell learns of the new association without a new session.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "MadeParentFolder"
  Delete "$SMPROGRAMS\Lintwick.lnk"
  Delete "$INSTDIR\lintwick.exe"
  Delete "$INSTDIR\lintwick-cli.exe"
  Delete "$INSTDIR\lintwick-cli-completion.ps1"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: what the user put there stays.
  RMDir "$INSTDIR"
  StrCmp $0 1 0 +2
    RMDir "$INSTDIR\.."

  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegValue HKCU "Software\Classes\.epub\OpenWithProgids" "${PROGID}"
  ; The extension's keys go only when nothing else is left in them.
  DeleteRegKey /ifempty HKCU "Software\Classes\.epub\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.epub"
  DeleteRegKey HKCU "${APPLICATION_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Classes\Applications"
  ; A fresh profile may have had no classes of its own before.
  DeleteRegKey /ifempty HKCU "Software\Classes"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; The Windows installer of Tilavo Teacher, made by scripts/windows-release with Debian's makensis.
; It takes the switches the app's updater passes: /SILENT (or NSIS's own /S) installs without a
; window, /SUPPRESSMSGBOXES answers every message box with its default, /NORESTART is a promise kept
; anyway (nothing here restarts Windows), and /CLOSEAPPLICATIONS waits for the running app to end
; and starts it again once installed.
; makensis -DAPP_VERSION=1.0.2 -DAPP_BUILD=3 -DAPP_DIR=<deployed folder> -DOUT_FILE=<setup.exe>
; A 64-bit installer for a 64-bit app (and Wine on Linux runs it without its 32-bit half).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "FileFunc.nsh"
!include "LogicLib.nsh"

!ifndef APP_VERSION | APP_BUILD | APP_DIR | OUT_FILE
  !error "Define APP_VERSION, APP_BUILD, APP_DIR and OUT_FILE"
!endif

!define APP_NAME "Tilavo Teacher"
!define APP_EXE "TilavoTeacher.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TilavoTeacher"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define STARTUP_APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"
; Half-second looks for the running app to end: the updater ends it two seconds after starting us.
!define APP_EXIT_LOOKS 60

Name "${APP_NAME}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${APP_NAME}"
BrandingText "${APP_NAME} ${APP_VERSION}"
VIProductVersion "${APP_VERSION}.${APP_BUILD}"
VIAddVersionKey "CompanyName" "Tilavo"
VIAddVersionKey "ProductName" "${APP_NAME}"
VIAddVersionKey "FileDescription" "${APP_NAME} Setup"
VIAddVersionKey "FileVersion" "${APP_VERSION}+${APP_BUILD}"
VIAddVersionKey "ProductVersion" "${APP_VERSION}+${APP_BUILD}"
VIAddVersionKey "LegalCopyright" "Tilavo"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var startAfterwards

Function .onInit
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/SILENT" $1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/CLOSEAPPLICATIONS" $1
  ${IfNot} ${Errors}
    StrCpy $startAfterwards 1
  ${EndIf}
FunctionEnd

; The program file can be replaced or removed once no running copy holds it open.
!macro WAIT_FOR_APP_TO_END un
Function ${un}waitForAppToEnd
  StrCpy $R0 0
  ${DoWhile} ${FileExists} "$INSTDIR\${APP_EXE}"
    ClearErrors
    FileOpen $R1 "$INSTDIR\${APP_EXE}" a
    ${IfNot} ${Errors}
      FileClose $R1
      Return
    ${EndIf}
    IntOp $R0 $R0 + 1
    ${If} $R0 >= ${APP_EXIT_LOOKS}
      MessageBox MB_OK|MB_ICONSTOP "${APP_NAME} is still running. Quit it from its tray icon, then try again." /SD IDOK
      Abort
    ${EndIf}
    Sleep 500
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_APP_TO_END ""
!insertmacro WAIT_FOR_APP_TO_END "un."

Section "${APP_NAME}"
  SetOutPath "$INSTDIR"
  Call waitForAppToEnd
  ; What an older version installed and this one may not: only the folders and files of our own.
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\tls"
  RMDir /r "$INSTDIR\networkinformation"
  Delete "$INSTDIR\*.dll"
  File /r "${APP_DIR}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${APP_VERSION}+${APP_BUILD}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tilavo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInstSuccess
  ${If} $startAfterwards == 1
    ; Through Explorer, so that the app runs as the signed-in user rather than with this installer's
    ; administrator rights.
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\${APP_EXE}"'
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  Call un.waitForAppToEnd
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${APP_NAME}"
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${APP_NAME}"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\tls"
  RMDir /r "$INSTDIR\networkinformation"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\${APP_EXE}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

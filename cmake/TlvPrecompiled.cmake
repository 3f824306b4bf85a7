# Precompiled headers: the standard, Qt and third-party headers most sources include, parsed once
# per family of targets instead of once per source (in a Debug build, parsing them was most of each
# source's compile time). Targets take them with target_precompile_headers, one family REUSE_FROM
# another: the core's for the app's libraries, test_support's for the tests. The Windows syntax
# check uses them too: it makes the precompiled header for real and checks each source against it.

set(TLV_PCH_APP
  <algorithm> <chrono> <functional> <memory> <optional> <string> <vector>
  <QDateTime> <QHBoxLayout> <QLabel> <QObject> <QPainter> <QPointer> <QPushButton> <QScrollArea>
  <QString> <QTimer> <QUrl> <QVBoxLayout> <QWidget>
  <nlohmann/json.hpp>)
set(TLV_PCH_TESTS ${TLV_PCH_APP}
  <QApplication> <QTemporaryDir>
  <gtest/gtest.h> <httplib.h>)

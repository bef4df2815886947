# What each layer sees: for each target, headers that its units can include (its own and
# those of the layers below) and headers that they cannot (the layers above or beside it).
#   target | headers it sees (comma-separated) | headers it must not see
set(_zelvo_layer_cases
  "zrtl|platform/rtl/exception.h|platform/dbx/dbxwire.h,platform/os/identity.h"
  "zdbx|platform/dbx/dbxwire.h,platform/rtl/tobject.h|platform/data/clientdataset.h,server/proxim.h,platform/gui/guard.h"
  "zos|platform/os/identity.h,platform/rtl/log.h|platform/dbx/dbxtable.h,server/utils.h"
  "zdata|platform/data/clientdataset.h,platform/dbx/dbxtable.h|platform/gui/guard.h,platform/os/folders.h"
  "zgui|platform/gui/guard.h,platform/rtl/exception.h|platform/widgets/marquee.h,platform/dbx/dbxtable.h"
  "zserver|server/proxim.h,platform/dbx/sqlconnection.h,platform/os/identity.h,platform/gui/messagedialog.h|ui/Unit1.h,standin/standin.h,platform/widgets/marquee.h"
  "zstandincore|standin/core/standinserver.h,server/servercontract.h|standin/standin.h,ui/Unit1.h"
  "zstandin|standin/standin.h,standin/db/seed.h,standin/core/standinserver.h|ui/Unit1.h,platform/widgets/marquee.h"
  "tst_dbxtable|platform/dbx/dbxtable.h,tests/platform/rtl/turkishlocale.h|server/proxim.h,ui/Unit1.h"
)
if(ZELVO_GUI)
  list(APPEND _zelvo_layer_cases
    "zwidgets|platform/widgets/marquee.h,platform/gui/guard.h|platform/widgets/grid/datagrid.h,platform/data/clientdataset.h,server/utils.h"
    "zgrid|platform/widgets/grid/datagrid.h,platform/widgets/marquee.h,platform/data/clientdataset.h|server/utils.h,ui/kolontablosu.h"
    "zui|ui/Unit1.h,server/proxim.h,platform/widgets/grid/datagrid.h,zelvo_hosts.h|standin/standin.h,standin/core/standinserver.h"
    "ZelvoB2B|ui/Unit1.h,platform/gui/guard.h|standin/standin.h,tests/platform/rtl/turkishlocale.h"
    "tst_tabs|ui/Vcl.Styles.ColorTabs.h,platform/widgets/tabcontrol.h|ui/Unit1.h,server/proxim.h"
  )
endif()
foreach(_case ${_zelvo_layer_cases})
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _target)
  list(GET _parts 1 _sees)
  list(GET _parts 2 _blind)
  string(REPLACE "," "|" _sees "${_sees}")
  string(REPLACE "," "|" _blind "${_blind}")
  add_test(NAME tst_layers_${_target}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_layers.sh
      ${CMAKE_CXX_COMPILER} ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/layers_probe/${_target}
      "$<JOIN:$<TARGET_PROPERTY:${_target},INCLUDE_DIRECTORIES>,|>" "${_sees}" "${_blind}")
  set_tests_properties(tst_layers_${_target} PROPERTIES LABELS layers)
endforeach()

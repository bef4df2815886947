#pragma once
// Export of a grid to an Excel file, as the forms' "Excel Kaydet" does it: every row
// (not only the selected ones), groups expanded, values in their native cell types with
// their number formats, the visible columns in display order with their captions, the
// footer summaries in a last row.
//   ".xlsx"       a workbook written by libxlsxwriter
//   ".xls"        an Excel 97-2003 workbook (BIFF8) of our own writer
//   no extension  ".xls" is appended
// The file appears whole or not at all: when it cannot be written whole (a full disk) an
// existing file of that name stays as it was. Returns the name of the file written; raises
// Exception ("Dosya yazılamadı: <file> (<why>)") when it cannot be written.
#include <QString>

class DataGrid;

QString ExportGridToExcel(const DataGrid& grid, const QString& fileName);

// An Excel number format for a display format of the client's FormatFloat
// ("#,###,##0.00" -> "#,##0.00"; literal text quoted). Used by both writers.
QString ExcelNumberFormat(const QString& displayFormat);

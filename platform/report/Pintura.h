#pragma once

#include <functional>

class QPagedPaintDevice;
struct TDocumentoPreparado;

// Paints every page of the document on a paged device (a PDF writer or a printer), setting each page's size
// with no margins: the device's origin must be the paper's corner (a QPrinter in full-page mode). Progresso,
// when given, runs after each page with its position and the page count. Returns false when the device cannot
// be painted on.
bool PintarDocumento(const TDocumentoPreparado& Documento, QPagedPaintDevice& Dispositivo,
                     const std::function<void(int Pagina, int Total)>& Progresso = {});

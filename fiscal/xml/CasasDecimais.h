#pragma once

#include "fiscal/xml/pcnTipoCampo.h"

// The decimal places a decimal field type holds (tcDe2 .. tcDe10); -1 for any other type. The writer formats
// and the reader scales numbers by it.
int CasasDecimais(TpcnTipoCampo Tipo);

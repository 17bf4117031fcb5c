#pragma once

#include <optional>
#include <string>

class TDataSet;

// The ICMS rate of a state as table icms holds it (tblicms: EST the state, VAL the rate), for the records and
// lines that take the client's rate. The dataset is opened and left on the state's row; nothing for a state
// without a row (the dataset then stays where it stood).
std::optional<double> AliquotaIcms(TDataSet& Icms, const std::string& Uf);
// The same, but a state without a row gives 0 and a message naming it, instead of the rate of whatever row the
// table stood on.
double AliquotaIcmsDoEstado(TDataSet& Icms, const std::string& Uf);

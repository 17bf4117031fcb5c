#pragma once

#include <functional>

struct TSessaoFiscal;

// "Pegar chave de acesso no xml", of the CT-e editor and of the MDF-e pick window alike: asks for a processed CT-e
// file ("Selecione a CTE", in the company's CT-e folder) and stores its access key, its authorization protocol and
// Enviada 1 into the current CT-e record (tblnota), which is read again and left in editing. Cancelling changes
// nothing; so does a file without the protocol, or one of another CT-e than the record's, each with its message.
// Progresso takes the gauge's values.
void LerChaveCteProcessado(const TSessaoFiscal& Sessao, const std::function<void(int)>& Progresso);

#pragma once

#include <functional>

struct TSessaoFiscal;

// "Pegar chave de acesso no xml", of the CT-e editor and of the MDF-e pick window alike: asks for a processed CT-e
// file ("Selecione a CTE", in the company's CT-e folder) and, when it is the current CT-e record's own
// (ArquivoDoRegistroCTe.h, in the session's environment), records the answer its protocol gives (RespostaDoArquivo):
// its access key, its protocol and Enviada 1, with denegada "1" for a denial (told to the clerk), into that record
// (tblnota) in a write of its own, ending the record's mark of a send; nothing else of the record is written. What is
// typed in the window stays typed, the window taking those columns as stored; a window not being typed into reads the
// record again and is left in editing. Cancelling changes nothing; so does a file without an authorization or a
// denial (its status told), or one of another CT-e than the record's (named with both keys), each with its message.
// A failed write is raised. Progresso takes the gauge's values.
void LerChaveCteProcessado(const TSessaoFiscal& Sessao, const std::function<void(int)>& Progresso);

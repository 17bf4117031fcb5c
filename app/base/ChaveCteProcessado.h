#pragma once

#include <functional>

struct TSessaoFiscal;

// "Pegar chave de acesso no xml", of the CT-e editor and of the MDF-e pick window alike: asks for a processed CT-e
// file ("Selecione a CTE", in the company's CT-e folder) and, when it is the current CT-e record's own
// (ArquivoDoRegistroCTe.h, in the session's environment), records the answer its protocol gives (RespostaDoArquivo)
// into that record (tblnota) as every answer is recorded (GravarRespostaCTe, RespostaGravadaCTe.h), in a write of its
// own: a denial, the marks taken off, a cancellation that stays and a refusal of the other status are told to the
// clerk. What is typed in the window stays typed, the window taking those columns as stored; a window not being typed
// into reads the record again and is left in editing. Cancelling changes nothing; so does a file without an
// authorization or a denial (its status told), one of another CT-e than the record's (named with both keys), or one
// whose key or protocol another record holds (named), each with its message.
// A failed write is raised. Progresso takes the gauge's values.
void LerChaveCteProcessado(const TSessaoFiscal& Sessao, const std::function<void(int)>& Progresso);

#pragma once

// What the consult services of the document kinds share when they store the processed events of a reply, each
// as a file of its own.

#include <functional>
#include <string>

class TROZuDFe;

// The file name's stem of a processed event: the event identifier's 52 digits (event code, key and sequence)
// when the text carries them after its first "Id=" (a quote and "ID" before them); otherwise the present time as
// yyyymmddhhnnss. Only digits reach the name, so the file stays in its folder whatever the reply says.
std::string NomeDoEventoConsultado(const std::string& Texto);

// The reply's processed event standing on its own: the namespace it inherited from the reply is declared on its
// root when the root declares none, so that the file is valid alone. Anything else stays as written.
std::string EventoComNamespace(const std::string& Evento, const std::string& Namespace);

// The event folder of a document kind for the texts of an event's tpEvento (trimmed) and CNPJ.
using TPastaDoEventoConsultado = std::function<std::string(const std::string& TipoEvento, const std::string& CNPJ)>;

// One processed event of a reply kept as a file of its own: Evento is made to stand alone (EventoComNamespace,
// in place) and, with Salvar, written by Componente.Gravar into the folder Pasta gives, under
// NomeDoEventoConsultado followed by Sufixo ("-procEventoCTe.xml").
void GravarEventoConsultado(TROZuDFe& Componente, std::string& Evento, const std::string& Namespace,
                            const std::string& Sufixo, bool Salvar, const TPastaDoEventoConsultado& Pasta);

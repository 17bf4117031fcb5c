#pragma once

// What the inutilizations of a range of numbers of the CT-e and the NF-e share: the justification rule, the
// processed file that joins the signed request and the reply, and the text of the log.

#include <string>

// At least this many characters (not bytes) after trimming.
inline constexpr size_t TamanhoMinimoJustificativaInutilizacao = 15;

// The refusal of a justification, '' when its trimmed text is accepted. Documento names the document in the
// texts ("do Conhecimento Eletronico", "da Nota Fiscal Eletronica").
std::string FalhaJustificativaInutilizacao(const std::string& Justificativa, const std::string& Documento);

// The UTF-8 declaration, then Raiz (versao Versao, namespace Namespace) holding the signed request and the reply.
// Declarations inside would make the joined text malformed, so theirs are left out.
std::string ProcessadoInutilizacao(const std::string& Raiz, const std::string& Versao, const std::string& Namespace,
                                   const std::string& Pedido, const std::string& Retorno);

// The log of an inutilization reply: layout version, environment code, application version, status, reason,
// state abbreviation and reception time.
inline constexpr const char* ModeloLogInutilizacao =
    "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
    "Status Descrição: %s \r\nUF: %s \r\nRecebimento: %s \r\n";

#pragma once

#include <string>

namespace cte {
class Conhecimento;
}  // namespace cte

// The files of an issued CT-e or MDF-e in the company's folder of that document: "<key>-cte.xml" or
// "<key>-mdfe.xml" and the printed document's PDF, which is kept under the document's number. Names are found whatever
// their letter case (ArquivoNaPasta), and keys and numbers that are no plain file name never name a file outside the
// folders given.

// When Pasta has no "<Numero>.PDF", renames the PDF just written, Arquivo, to that name ("MDFE 12" keeps its
// blank; a number that is no plain file name renames nothing). Returns the PDF's name
// afterwards: Arquivo when it stays (a failed rename included).
std::string NomearPDFPeloNumero(const std::string& Arquivo, const std::string& Pasta, const std::string& Numero);

// The copy for the insurer's transfer folder: Chave + Sufixo ("-cte.xml", "-mdfe.xml") of Pasta (or Origem, when
// given: the authorization found set aside, ArquivoCTeAutorizado) written into PastaDestino under that name, whole or
// not at all, a file already there kept; the outcome of the copy is ignored. An empty key or destination, or a key
// that is no plain file name, raises EROZuException before anything is copied.
void CopiarXMLParaAverbacao(const std::string& Pasta, const std::string& Chave, const std::string& PastaDestino,
                            const std::string& Sufixo, const std::string& Origem = {});

// The processed CT-e Documento (its text joined with the authority's authorization) kept under its name in its
// CT-e folder (CalcularNomeArquivoCompleto), so that the authorization is on disk before its record is written:
// unless an authorization of its key given in its environment is kept there already, which is never written over;
// an answer of the other environment kept there is moved aside first (AfastarRespostaDeOutroAmbiente). Its own
// failure is not reported: the record then holds the answer.
void GuardarCTeProcessado(cte::Conhecimento& Documento);

#pragma once

#include <string>

// The files of an issued CT-e or MDF-e in the company's folder of that document: "<key>-cte.xml" or
// "<key>-mdfe.xml" and the printed document's PDF, which is kept under the document's number. Names are found whatever
// their letter case (ArquivoNaPasta), and keys and numbers that are no plain file name never name a file outside the
// folders given.

// When Pasta has no "<Numero>.PDF", renames the PDF just written, Arquivo, to that name ("MDFE 12" keeps its
// blank; a number that is no plain file name renames nothing). Returns the PDF's name
// afterwards: Arquivo when it stays (a failed rename included).
std::string NomearPDFPeloNumero(const std::string& Arquivo, const std::string& Pasta, const std::string& Numero);

// The copy for the insurer's transfer folder: Chave + Sufixo ("-cte.xml", "-mdfe.xml") of Pasta written into
// PastaDestino under the same name, whole or not at all, a file already there kept; the outcome of the copy is
// ignored. An empty key or destination, or a key that is no plain file name, raises EROZuException before
// anything is copied.
void CopiarXMLParaAverbacao(const std::string& Pasta, const std::string& Chave, const std::string& PastaDestino,
                            const std::string& Sufixo);

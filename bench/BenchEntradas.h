#pragma once

#include <string>

// Outside input at two sizes each, so that growth shows: INI exchange keys, NF-e import files of many documents
// (all read, and the first alone as the import takes it), an MDF-e event text of many shared documents,
// NF-e items (read up to the layout's 990, refused beyond), a distribution packet that inflates to megabytes, a bare
// NF-e and CT-e whose issuer name repeats "a:signature " (loaded by the list, what they carry checked), a bare NF-e
// whose issuer's start tag carries megabytes of attributes beside the same attributes one per element.
// Each case runs once in a process of its own and prints its time and the process's peak memory.
void MedirEntradasGrandes(const std::string& ArquivoNFe, const std::string& ArquivoCTe, const std::string& Pasta);

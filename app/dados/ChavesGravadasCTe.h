#pragma once

#include <string>
#include <vector>

class TConexaoBanco;

// The keys and protocols that earlier versions stored in CT-e records with invisible characters around them (a line
// break, a no-break space, a byte-order mark) or grouped as the DACTE prints them, brought to the form ChaveLida reads
// (ChaveAcesso.h), each record by its key and no other column changed, so that the server finds them by plain
// equality. Run by the start once per database (AtualizacoesUnicas.h), as the step PassoChavesLidasCTe.
struct TChavesGravadas {
    bool Concluida = true;  // false: a record held by another station was left as it was, for the next start
    // For the clerk: each key that two or more records hold once read so, naming every record (as a number two records
    // hold is named), and what to do; and, when not concluded, that the rest waits for the next start.
    std::vector<std::string> Avisos;
};
TChavesGravadas AtualizarChavesGravadasCTe(TConexaoBanco& Conexao);

// The step's name. An earlier step, recorded as "chaves_lidas_cte", left a key or protocol followed by one line feed as
// it was: under this name a database where that one ran runs the step once more.
inline constexpr const char* PassoChavesLidasCTe = "chaves_lidas_cte_2";

// The text reader on any text: groups cut at three levels, repeated groups walked, fields read as text, number
// and date-time, and attributes looked up, the way the document readers use it.
#include <iterator>

#include "fiscal/xml/pcnLeitor.h"
#include "fuzz/AlvoFuzz.h"

namespace {

const char* const Grupos[] = {"infCte", "ide", "vPrest", "Comp", "infNFe", "a", "b"};
const TpcnTipoCampo Tipos[] = {tcStr, tcEsp, tcInt, tcDe2, tcDat, tcDatHor, tcHor, tcDatHorCFe};
const char* const Campos[] = {"xNome", "vTPrest", "dhEmi", "nCT", "a", "b"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    TLeitor Leitor;
    Leitor.Arquivo = TextoDaEntrada(Dados, Tamanho);
    size_t n = 0;
    for (int nivel = 1; nivel <= 3; ++nivel) {
        for (const char* grupo : Grupos) {
            for (int item = 1; item <= 3 && !Leitor.rExtrai(nivel, grupo, "", item).empty(); ++item) {
                for (const char* campo : Campos) {
                    const TpcnTipoCampo tipo = Tipos[n++ % std::size(Tipos)];
                    SemFalhaInesperada([&] { Leitor.rCampo(tipo, campo, "ide"); });
                }
                SemFalhaInesperada([&] { Leitor.rAtributo("Id", grupo); });
                SemFalhaInesperada([&] { Leitor.rCampoCNPJCPF(); });
            }
        }
    }
    return 0;
}

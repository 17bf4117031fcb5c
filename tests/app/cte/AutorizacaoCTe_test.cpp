#include "app/cte/registro/AutorizacaoCTe.h"

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "TestMensagem.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr const char* Chave = "31300912345678000195570010000000081000000087";
constexpr const char* Protocolo = "135300000000008";

class AutorizacaoCTe : public RegistroCTe {
protected:
    std::string Colunas() {
        return Consultar(
                   "SELECT CONCAT_WS('|', `Enviada`, `Protocolo`, `Cancelada`, IFNULL(`Inutilizada`, ''), "
                   "`denegada`) FROM `notassai` WHERE `NotaFiscal` = '8'")
            .at(0)
            .at(0)
            .toString()
            .toStdString();
    }
};

// The authorization recorded on what the server holds, the window having read the record unsent: marks of a record
// never authorized go, a cancellation recorded after an authorization stays, an authorized record is never denied;
// another station's authorization is not written over, the clerk told both protocols.
TEST_F(AutorizacaoCTe, GravadaSobreOQueOServidorGuarda) {
    const struct {
        const char* Caso;
        const char* Gravado;  // the columns another station stored after the window read the record
        const char* Depois;   // Enviada|Protocolo|Cancelada|Inutilizada|denegada, or empty: refused, nothing written
    } casos[] = {
        {"unsent, marked by hand", "`Cancelada` = 1, `Inutilizada` = 1, `denegada` = '1'", "1|135300000000008|0|0|0"},
        {"recorded with this protocol, then cancelled and marked denied",
         "`Enviada` = 1, `Protocolo` = '135300000000008', `Cancelada` = 1, `denegada` = '1'", "1|135300000000008|1||0"},
        {"recorded with another protocol", "`Enviada` = 1, `Protocolo` = '131000000000077'", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        NovoRegistro("8", {}, {{}});
        Executar(std::string("UPDATE `notassai` SET ") + c.Gravado + " WHERE `NotaFiscal` = '8'");
        const std::string antes = Colunas();
        const auto gravar = [&] { GravarAutorizacaoCTe(Nota(), {"8", Chave, Protocolo, "131000000000010"}); };
        if (*c.Depois) {
            gravar();
            EXPECT_EQ(Colunas(), c.Depois);
        } else {
            EXPECT_EQ(MensagemDe<EROZuException>(gravar),
                      "O CT-e 8 foi autorizado pela SEFAZ (protocolo 135300000000008). O registro já guarda outra "
                      "autorização dele (protocolo 131000000000077), gravada em outra estação: esta não foi gravada "
                      "no registro e fica só no arquivo desta estação.");
            EXPECT_EQ(Colunas(), antes);
        }
        Executar("DELETE FROM `notassai`");
    }
}

}  // namespace

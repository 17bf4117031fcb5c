#include "app/dados/ChavesGravadasCTe.h"

#include <QString>

#include "app/dados/AjusteTabelas.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "platform/db/ConexaoBanco.h"

namespace {

// A key or protocol of digits alone is already as ChaveLida reads it: only those holding any other character are read
// by the program, which decides. Not "NOT REGEXP '^[0-9]*$'": the server's "$" also matches before a final line feed.
constexpr const char* TalvezNaoLida = "(`Chave_acesso` REGEXP '[^0-9]' OR `Protocolo` REGEXP '[^0-9]')";

std::string TextoChaveRepartida(const std::string& Chave, const std::vector<TDonoNumero>& Donos) {
    return "A chave de acesso " + Chave + " é de " + std::to_string(Donos.size()) +
           " registros: " + TextoDonos(Donos, false) +
           ". Cada chave guarda um só CT-e, e enquanto outro registro a tiver nenhum deles recebe respostas da SEFAZ "
           "nem envia eventos por ela; nada foi apagado. Abra cada CT-e não enviado que não é dessa chave, apague a "
           "caixa \"Chave_acesso\" (e \"Protocolo\", se for o caso) e clique em GRAVAR.";
}

}  // namespace

TChavesGravadas AtualizarChavesGravadasCTe(TConexaoBanco& Conexao) {
    TChavesGravadas feito;
    // The stored bytes, not the text the driver makes of them: that text has lost a byte-order mark at its start,
    // which the server still holds and compares.
    const auto linhas = Conexao.Consultar(
        "SELECT `INDEX`, CAST(`Chave_acesso` AS BINARY), CAST(`Protocolo` AS BINARY) "
        "FROM `notassai` WHERE " +
        std::string(TalvezNaoLida));
    // A record another station holds is not waited for long: the next start reads it again.
    ComEsperaCurta(Conexao, EsperaAlteracaoSegundos, [&] {
        for (const auto& linha : linhas) {
            std::string sql, onde = " WHERE `INDEX` = ?";
            std::vector<QVariant> valores, deOnde{linha[0]};
            for (const auto& [coluna, valor] :
                 {std::pair{"Chave_acesso", linha[1]}, std::pair{"Protocolo", linha[2]}}) {
                if (valor.isNull() || ChaveLida(valor) == valor.toByteArray().toStdString()) continue;
                sql += (sql.empty() ? "" : ", ") + std::string("`") + coluna + "` = ?";
                valores.push_back(QString::fromStdString(ChaveLida(valor)));
                // Only as it was read: a key another station stored since stays.
                onde += std::string(" AND CAST(`") + coluna + "` AS BINARY) = ?";
                deOnde.push_back(valor);
            }
            if (sql.empty()) continue;
            valores.insert(valores.end(), deOnde.begin(), deOnde.end());
            try {
                Conexao.Executar("UPDATE `notassai` SET " + sql + onde, valores);
            } catch (const ELinhaPresa&) {
                feito.Concluida = false;
            }
        }
    });
    for (const auto& linha : Conexao.Consultar("SELECT `Chave_acesso` FROM `notassai` WHERE `Chave_acesso` <> '' GROUP "
                                               "BY `Chave_acesso` HAVING COUNT(*) > 1 ORDER BY 1")) {
        const std::string chave = linha[0].toString().toStdString();
        feito.Avisos.push_back(TextoChaveRepartida(chave, DonosDaChave(Conexao, chave, "")));
    }
    if (!feito.Concluida)
        feito.Avisos.push_back(
            "Algumas chaves de acesso gravadas por versões anteriores com espaços ou quebras de linha em volta não "
            "puderam ser acertadas agora, porque outra estação estava gravando esses CT-e; o programa tenta de novo na "
            "próxima vez que for aberto.");
    return feito;
}

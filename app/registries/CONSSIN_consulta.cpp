/*
 * Tells a filled registry reply record from an empty one and turns it into the working record that
 * is saved.
 */
#include "app/registries/CONSSIN_consulta.h"

#include "app/base/ClientesNFe.h"
#include "platform/rtl/TextUtil.h"

bool RegistroPreenchido(const TInfCadCollectionItem& Registro) {
    return !Registro.CNPJ.empty() || !Registro.CPF.empty() || !Registro.IE.empty() || !Registro.xNome.empty();
}

TRegistroContribuinte ContribuinteDaResposta(const TInfCadCollectionItem& Registro) {
    TRegistroContribuinte r;
    r.CNPJ = Registro.CNPJ.empty() ? Registro.CPF : Registro.CNPJ;
    r.IE = Trim(Registro.IE);
    r.Nome = Trim(Registro.xNome);
    r.Endereco = Trim(Registro.xLgr);
    r.Numero = Trim(Registro.nro);
    r.Cidade = Trim(Registro.xMun);
    r.Estado = Trim(Registro.UF);
    r.Regime = Trim(Registro.xRegApur);
    // Trimming after the join also removes the joining space when either part is empty.
    r.Bairro = Trim(Registro.xBairro + " " + Registro.xCpl);
    r.CodCidade = TextoCodigo(Registro.cMun);
    // The city code starts with the state's two digits: 3106200 gives 31. An empty code gives
    // empty text.
    r.CodEstado = r.CodCidade.substr(0, 2);
    r.CEP = TextoCep(Registro.CEP);
    return r;
}

// Number formatting, the form serial, and the last stretch of "Generar": the
// final checks and the declaration handed to the application.

var separator = ",";
var decpoint = ".";
var percent = "%";
var currency = "$";

// ---------------------------------------------------------------------------
// Number formatting

// Formats number after format ("0.00", "#,##0.00", "0%", "$0.00" ...),
// rounding its printed decimal digits half up. null when number is not numeric.
function formatNumber(number, format) {
  if (number - 0 != number) return null;
  if (format == "0.00" && esdosdecimales(number)) return number;

  var useSeparator = format.indexOf(separator) != -1;
  var usePercent = format.indexOf(percent) != -1;
  var useCurrency = format.indexOf(currency) != -1;
  var isNegative = number < 0;
  number = Math.abs(number);
  if (usePercent) number *= 100;
  format = strip(format, separator + percent + currency);

  var numberParts = partes(String(number));
  var formatParts = partes(format);
  var integer = numberParts[0];
  var decimals = numberParts[1];
  var places = formatParts[1].length;

  if (decimals.length > places) {
    var kept = decimals.substring(0, places);
    if (decimals.charAt(places) >= "5") {
      kept = String((kept == "" ? 0 : parseInt(kept, 10)) + 1);
      while (kept.length < places) kept = "0" + kept;
      if (kept.length > places) {
        kept = kept.substring(1);
        integer = String(parseInt(integer, 10) + 1);
      }
    }
    decimals = kept;
  } else {
    for (var i = decimals.length; i < places && formatParts[1].charAt(i) == "0"; i++) decimals += "0";
  }

  var digits = formatParts[0].replace(/#/g, "").length;
  while (integer.length < digits) integer = "0" + integer;
  if (useSeparator) integer = separate(integer, separator);

  var result = integer + (decimals != "" ? decpoint + decimals : "");
  if (useCurrency) result = currency + result;
  if (usePercent) result += percent;
  if (isNegative) result = useCurrency ? "(" + result + ")" : "-" + result;
  return result;
}

// A text already in the form's "0.00" form, which formatting gives back
// unchanged: digits without a leading zero (up to 13, so that the number
// converts back to the same text), a point and two digits.
function esdosdecimales(texto) {
  if (typeof texto != "string") return false;
  var largo = texto.length;
  if (largo < 4 || largo > 16 || texto.charAt(largo - 3) != decpoint) return false;
  if (texto.charAt(0) == "0" && largo != 4) return false;  // a leading zero only in "0.dd"
  for (var i = 0; i < largo; i++) {
    var codigo = texto.charCodeAt(i);
    if (i != largo - 3 && (codigo < 48 || codigo > 57)) return false;
  }
  return true;
}

// The integer and decimal parts of a text, split at its first point.
function partes(texto) {
  var punto = texto.indexOf(decpoint);
  if (punto == -1) return [texto, ""];
  return [texto.substring(0, punto), texto.substring(punto + 1)];
}

function strip(input, chars) {
  var output = "";
  for (var i = 0; i < input.length; i++) {
    if (chars.indexOf(input.charAt(i)) == -1) output += input.charAt(i);
  }
  return output;
}

// "1234567" gives "1,234,567".
function separate(input, separator) {
  var output = "";
  for (var i = input.length; i > 0; i -= 3) {
    var group = input.substring(Math.max(0, i - 3), i);
    output = i - 3 > 0 ? separator + group + output : group + output;
  }
  return output;
}

// ---------------------------------------------------------------------------
// Form serial

function dosdigitos(n) {
  return n < 10 ? "0" + n : String(n);
}

// Draws the serial into an empty c1: hour, minute, second and a random number
// 0 to 99, two digits each.
function numera_formulario() {
  var campo = buscacampo("c1");
  if (campo.value != "") return;
  var ahora = new Date();
  campo.value = dosdigitos(ahora.getHours()) + dosdigitos(ahora.getMinutes()) +
                dosdigitos(ahora.getSeconds()) + dosdigitos(miliseg());
}

function miliseg() {
  return Math.floor(Math.random() * 100);
}

// The last two characters of valor.
function Anio(valor) {
  var texto = String(valor);
  return texto.length > 2 ? texto.substring(texto.length - 2) : texto;
}

// ---------------------------------------------------------------------------
// The declaration

// The final gate of "Generar" after the annexes have been confirmed.
function validaarchivo() {
  enoperacion(function () {
    if (!periodovigente()) return;
    if (!formulariovalido()) return;
    formulas();
    habilita();
    nitsinguion();
    genera();
  });
}

var cadenahtml = "";

// Builds the declaration document as a list of pieces. A value that the
// document could not carry back (a "<" outside a CDATA section, or the
// element's own end tag inside one) is reported on its field instead.
function Documento() {
  this.piezas = [];
  this.campoerroneo = null;
  this.error = "";
}

Documento.prototype.texto = function (texto) {
  this.piezas.push(texto);
};

Documento.prototype.revisa = function (valor, campo, etiqueta, cdata) {
  if (this.campoerroneo) return;
  var prohibido = cdata ? "</" + etiqueta + ">" : "<";
  if (valor.indexOf(prohibido) == -1) return;
  this.campoerroneo = campo;
  this.error = "Error:\nLa casilla " + nombrecampo(campo) + " contiene el texto \"" + prohibido +
               "\", que no puede guardarse en la declaración.\nPor favor corrija el error quitando ese texto.";
};

Documento.prototype.elemento = function (nombre, valor, campo, cdata) {
  if (campo) this.revisa(valor, campo, nombre, cdata);
  this.piezas.push(" <" + nombre + ">" + (cdata ? "<![CDATA[" + valor + "]]>" : valor) + "</" + nombre + "> ");
};

Documento.prototype.casilla = function (id, valor, campo, cdata) {
  if (campo) this.revisa(valor, campo, "CASILLA", cdata);
  this.piezas.push(" <CASILLA ID=\"" + id + "\">" + (cdata ? "<![CDATA[" + valor + "]]>" : valor) + "</CASILLA> ");
};

// A box that is written as "0" when empty.
Documento.prototype.casillacero = function (id, campo) {
  this.casilla(id, campo.value == "" ? "0" : campo.value, campo, false);
};

// How a message names a field: its label, or its place in the annex.
var ETIQUETAS = {
  c2: "“NIT del contribuyente”",
  c3: "“Nombre, razón o denominación social del contribuyente”",
  c6: "“Tipo de Contribuyente”"
};

function nombrecampo(campo) {
  if (ETIQUETAS[campo.name]) return ETIQUETAS[campo.name];
  var celda = /^f(\d)(\d+)c(\d+)$/.exec(campo.name);
  if (celda) return "de la columna " + celda[3] + " del renglón " + celda[2] + " del anexo " + celda[1];
  return "“" + campo.name + "”";
}

// The boxes after each annex's rows: its subtotals and tax totals.
var TOTALESANEXO = [null, [40007, 40024], [80025, 80044], [120045, 120062], [160063, 160080]];
// The number before the first row box of each annex.
var BASEANEXO = [0, 6, 40024, 80044, 120062];

function escribeanexo(documento, k) {
  var filas = parseInt(buscacampo("trenglon" + k).value);
  var id = BASEANEXO[k];
  for (var r = 1; r <= filas; r++, id += 20) {
    if (valorcelda(k, r, 1) == "") continue;
    for (var j = 1; j <= 20; j++) {
      var texto = valorcelda(k, r, j);
      var cdata = j == 2 && texto != "";
      documento.casilla(id + j, texto == "" ? "0" : texto, celda(k, r, j), cdata);
    }
  }
  for (var total = TOTALESANEXO[k][0]; total <= TOTALESANEXO[k][1]; total++) {
    documento.casillacero(total, buscacampo("c" + total));
  }
}

// Reads the page into the declaration document, captures the page with its
// fields switched off and hands both to the application.
function genera() {
  enoperacion(function () {
    var ahora = new Date();
    var anio = Anio(buscacampo("anio_ini").value);
    var fecpre = dosdigitos(ahora.getDate()) + "/" + dosdigitos(ahora.getMonth() + 1) + "/" + ahora.getFullYear();

    var documento = new Documento();
    var periodo = function (extremo) {
      return buscacampo("anio_" + extremo).value + buscacampo("mes_" + extremo).value + buscacampo("dia_" + extremo).value;
    };
    documento.texto(" <FORMULARIO NUMERO=\"" + buscacampo("c1").value + "\"> ");
    documento.elemento("SOURCE", "DADARER");
    documento.elemento("REALSOURCE", "RERUZUVIVU");
    documento.elemento("VERSION", "2.0");
    documento.elemento("CODIGO_FORMULARIO", "702");
    documento.elemento("NUMERO_VERSION", "1");
    documento.elemento("ID_CAMBIO", "1.5");
    documento.elemento("NIT", buscacampo("c2").value, buscacampo("c2"), false);
    documento.elemento("PERIODO_DESDE", periodo("ini"));
    documento.elemento("PERIODO_HASTA", periodo("fin"));
    documento.elemento("ANEXOS", "0");
    documento.elemento("NOMBRE", buscacampo("c3").value, buscacampo("c3"), true);
    documento.elemento("DIRECCION", "");
    documento.elemento("CONTADOR", "0");
    documento.texto(" <CASILLAS> ");
    documento.casilla(6, buscacampo("c6").value, buscacampo("c6"), false);
    for (var k = 1; k <= 4; k++) escribeanexo(documento, k);
    for (var id = 160081; id <= 160110; id++) documento.casillacero(id, buscacampo("c" + id));
    documento.texto("<CASILLA ID=\"FECPRE\">" + fecpre + "</CASILLA>");
    documento.texto("<CASILLA ID=\"LUGPRE\">----------</CASILLA>");
    documento.texto(" </CASILLAS> ");
    documento.elemento("MONTO", buscacampo("c160110").value);
    documento.texto(" </FORMULARIO> ");

    if (documento.campoerroneo) {
      aviso(documento.error);
      documento.campoerroneo.focus();
      return;
    }

    var cadenaxml = documento.piezas.join("");
    var numformulario = buscacampo("c2").value + "7021" + anio + buscacampo("mes_ini").value + buscacampo("c1").value;
    var nitcontribuyente = buscacampo("c2").value;

    deshabilitacasillas();
    fijavalores();
    cadenahtml = document.body.innerHTML;
    habilitacasillas();
    window.external.GeneraArchivo(cadenaxml, numformulario, cadenahtml, nitcontribuyente);
  });
}

// The page's HTML carries the fields' markup, not what was typed into them:
// write every field's current value and choice into its markup so that the
// captured page shows them.
function fijavalores() {
  var campos = Array.prototype.slice.call(document.C.elements);
  for (var i = 0; i < campos.length; i++) {
    var campo = campos[i];
    if (campo.tagName == "SELECT") {
      for (var j = 0; j < campo.options.length; j++) {
        var opcion = campo.options[j];
        if (opcion.defaultSelected != opcion.selected) opcion.defaultSelected = opcion.selected;
      }
    } else if (campo.type == "text" && campo.defaultValue !== campo.value) {
      campo.defaultValue = campo.value;
    }
  }
}

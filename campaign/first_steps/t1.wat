<armies>
<army><player>1</player><x>4</x><y>4</y><id>1</id><unit><type>HUMANHERO</type><num>1</num></unit><unit><type>SWORDSMAN</type><num>2</num></unit></army>
<army><player>2</player><x>19</x><y>13</y><unit><type>ORC</type><num>2</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit></army>
</armies>